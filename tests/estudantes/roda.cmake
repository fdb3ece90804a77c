# One test of tests/confere: runs it, in PASTA (three cases at once: the
# suite runs several such tests side by side), with ARGUMENTOS and a bound
# of LIMITE seconds a case, its scratch folders under TRABALHO, and compares
# what it prints, its errors and its status with ESPERADO (the output),
# ESPERADO.erro and ESPERADO.estado (absent: empty, 0). With
# CASO_REESCREVER=1 a mismatch is written back there.
#
#   cmake -DBASH=<bash> -DCONFERE=<tests/confere> -DESPERADO=<file>
#         -DTRABALHO=<folder> -DPASTA=<folder> -DLIMITE=<s>
#         -DARGUMENTOS=<a;b;...> -P roda.cmake
cmake_minimum_required(VERSION 3.21)
file(REMOVE_RECURSE "${TRABALHO}")
file(MAKE_DIRECTORY "${TRABALHO}")
# With REESCREVER_CONFERE=1 in the environment confere runs first as if to rewrite the cases: it must
# not, so the run compared after it fails them just the same.
if("$ENV{REESCREVER_CONFERE}" STREQUAL "1")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${TRABALHO}" "CONFERE_TEMPO_LIMITE=${LIMITE}" CONFERE_JOBS=3
      CASO_REESCREVER=1 "${BASH}" "${CONFERE}" ${ARGUMENTOS}
    WORKING_DIRECTORY "${PASTA}" OUTPUT_QUIET ERROR_QUIET)
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${TRABALHO}" "CONFERE_TEMPO_LIMITE=${LIMITE}" CONFERE_JOBS=3
    "${BASH}" "${CONFERE}" ${ARGUMENTOS}
  WORKING_DIRECTORY "${PASTA}"
  OUTPUT_FILE "${TRABALHO}/saida"
  ERROR_FILE "${TRABALHO}/erro"
  RESULT_VARIABLE status)

set(difere "")
foreach(parte saida erro estado)
  set(esperado "${ESPERADO}.${parte}")
  if(parte STREQUAL "saida")
    set(esperado "${ESPERADO}")
  endif()
  set(e "")
  if(EXISTS "${esperado}")
    file(READ "${esperado}" e)
  elseif(parte STREQUAL "estado")
    set(e "0\n")
  endif()
  if(parte STREQUAL "estado")
    set(o "${status}\n")
  else()
    file(READ "${TRABALHO}/${parte}" o)
  endif()
  if(NOT e STREQUAL o)
    string(APPEND difere "--- ${parte}: esperado\n${e}[fim]\n--- obtido\n${o}[fim]\n")
    if("$ENV{CASO_REESCREVER}" STREQUAL "1")
      if(o STREQUAL "" OR (parte STREQUAL "estado" AND o STREQUAL "0\n"))
        file(REMOVE "${esperado}")
      else()
        file(WRITE "${esperado}" "${o}")
      endif()
      string(APPEND difere "reescrito em ${esperado}\n")
    endif()
  endif()
endforeach()
# confere's scratch folders are gone once it ends.
file(GLOB restos "${TRABALHO}/confere.*")
if(restos)
  string(APPEND difere "confere deixou ${restos}\n")
endif()
if(NOT difere STREQUAL "")
  message(NOTICE "${difere}")
  message(FATAL_ERROR "confere ${ARGUMENTOS}: difere")
endif()
