# consulta_git(<out> <arg>...): what git prints for a read-only query of the
# source's checkout (its final line end dropped), or "" where there is no
# git, no checkout (an export made by git archive) or the query fails.
#
# The checkout is trusted even when another user owns it (root building a
# student's clone, or a folder shared between accounts), for this one query
# only (safe.directory given on its command line): git would refuse it, and
# the build would then miss the checkout's date and samples. Building runs
# the checkout's own CMake code anyway, so this trusts nothing more.
#
# Also read by cpack (cmake/epoca_do_pacote.cmake), which sets
# GIT_EXECUTABLE and PROJECT_SOURCE_DIR as the configure had them.
if(NOT DEFINED GIT_EXECUTABLE)
  find_package(Git QUIET)
endif()
function(consulta_git saida)
  set(${saida} "" PARENT_SCOPE)
  if(NOT GIT_EXECUTABLE OR NOT EXISTS "${PROJECT_SOURCE_DIR}/.git")
    return()
  endif()
  # git names the checkout by its real path.
  get_filename_component(checkout "${PROJECT_SOURCE_DIR}" REALPATH)
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" -c "safe.directory=${checkout}" -c core.quotePath=false ${ARGN}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE texto RESULT_VARIABLE falhou OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT falhou)
    set(${saida} "${texto}" PARENT_SCOPE)
  endif()
endfunction()
