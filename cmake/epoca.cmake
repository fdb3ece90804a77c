# The packages' date: SOURCE_DATE_EPOCH where set, else the last commit's,
# so that every build of one commit makes the same packages byte for byte:
# from git in a checkout, and in an export made by git archive from the line
# below, which git fills in (export-subst, .gitattributes). Without either,
# the time of the configure. string(TIMESTAMP) takes it from the
# environment; cpack has it as CPACK_EPOCA (cmake/epoca_do_pacote.cmake).
# Included by cmake/pacotes.cmake, after cmake/git.cmake.
set(epocaDoArquivo "$Format:%ct$")

# cpack sets SOURCE_DATE_EPOCH itself, with EPOCA_DO_CPACK beside it, for
# the build it runs first, which may configure again (after a commit): that
# one is no date of the user's, and a new commit still dates anew.
set(CPACK_EPOCA_DO_AMBIENTE OFF)
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT DEFINED ENV{EPOCA_DO_CPACK})
  set(CPACK_EPOCA_DO_AMBIENTE ON)
else()
  consulta_git(epoca log -1 --format=%ct)
  if(NOT epoca MATCHES "^[0-9]+$")
    set(epoca "${epocaDoArquivo}")
  endif()
  if(epoca MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${epoca}")
  endif()
  # A new commit dates the packages anew.
  consulta_git(pastaGit rev-parse --absolute-git-dir)
  if(pastaGit AND EXISTS "${pastaGit}/logs/HEAD")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${pastaGit}/logs/HEAD")
  endif()
endif()
string(TIMESTAMP CPACK_EPOCA "%s" UTC)
# For cpack's own query (cmake/epoca_do_pacote.cmake).
set(CPACK_GIT "${GIT_EXECUTABLE}")
set(CPACK_FONTE "${PROJECT_SOURCE_DIR}")
string(TIMESTAMP DATA_VERSAO "%Y-%m-%d" UTC)
string(TIMESTAMP DATA_CHANGELOG "%a, %d %b %Y %H:%M:%S +0000" UTC)
