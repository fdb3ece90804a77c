# Read by cpack before it installs and packs (CPACK_PROJECT_CONFIG_FILE):
# the packages dated by the last commit, or by the SOURCE_DATE_EPOCH the
# build was configured with (CPACK_EPOCA_DO_AMBIENTE), not the time of
# packing. The commit is asked again here: one made since the configure
# dates the packages anew, and the build that cpack runs first (which then
# configures again) takes the same date from SOURCE_DATE_EPOCH, marked as
# cpack's own (EPOCA_DO_CPACK, cmake/epoca.cmake). Elsewhere, CPACK_EPOCA
# (an export's commit, or the time of the configure). cpack takes
# SOURCE_DATE_EPOCH for the archives' headers and the files' times, and the
# strip of a Windows program for the time in its header, so that two builds
# of one commit make the same packages.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_EPOCA)
  set(epoca "${CPACK_EPOCA}")
  if(NOT CPACK_EPOCA_DO_AMBIENTE)
    set(GIT_EXECUTABLE "${CPACK_GIT}")
    set(PROJECT_SOURCE_DIR "${CPACK_FONTE}")
    include("${CMAKE_CURRENT_LIST_DIR}/git.cmake")
    consulta_git(commit log -1 --format=%ct)
    if(commit MATCHES "^[0-9]+$")
      set(epoca "${commit}")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoca}")
  set(ENV{EPOCA_DO_CPACK} 1)
endif()
