# obesos' fast path against its general path: surveys generated with records
# of every shape (gera_pesquisa.cpp), valid and with an error somewhere, some
# large enough to cross many of the blocks they are read in, some of a few
# records; obesos and obesos_geral (the same program built with no fast
# path) run each in a fresh folder, and their console, their error, their
# status and every file they leave must be the same, byte for byte.
#
#   cmake -DOBESOS=<obesos> -DGERAL=<obesos_geral> -DGERA=<gera_pesquisa>
#         -DTRABALHO=<scratch folder> -DGRUPO=<n> -P rapido_e_geral.cmake
#
# Each group is a test of its own, so that ctest runs them side by side:
# groups 1 to 4 a large survey each (and one with an error), groups 5 to 8
# ten seeds each of surveys of a few records.

set(surveys)
if(GRUPO LESS_EQUAL 4)
  list(APPEND surveys "${GRUPO} 300000" "${GRUPO}0 100000 erro")
else()
  math(EXPR primeira "100 + (${GRUPO} - 5) * 10")
  math(EXPR ultima "${primeira} + 9")
  foreach(semente RANGE ${primeira} ${ultima})
    math(EXPR n "${semente} % 13")
    list(APPEND surveys "${semente} ${n}" "${semente} ${n} erro")
  endforeach()
endif()

set(diferencas 0)
foreach(pesquisa IN LISTS surveys)
  separate_arguments(args UNIX_COMMAND "${pesquisa}")
  file(REMOVE_RECURSE "${TRABALHO}")
  foreach(lado rapido geral)
    file(MAKE_DIRECTORY "${TRABALHO}/${lado}/dir")
    execute_process(COMMAND "${GERA}" ${args}
      OUTPUT_FILE "${TRABALHO}/${lado}/dir/pesquisa.txt" RESULT_VARIABLE r)
    if(NOT r EQUAL 0)
      message(FATAL_ERROR "gera_pesquisa ${pesquisa}: ${r}")
    endif()
  endforeach()
  foreach(lado rapido geral)
    if(lado STREQUAL "rapido")
      set(programa "${OBESOS}")
    else()
      set(programa "${GERAL}")
    endif()
    execute_process(COMMAND "${programa}" WORKING_DIRECTORY "${TRABALHO}/${lado}/dir"
      INPUT_FILE /dev/null OUTPUT_FILE "${TRABALHO}/${lado}/saida" ERROR_FILE "${TRABALHO}/${lado}/erro"
      RESULT_VARIABLE estado TIMEOUT 60)
    file(WRITE "${TRABALHO}/${lado}/estado" "${estado}\n")
  endforeach()
  file(GLOB_RECURSE rapidos RELATIVE "${TRABALHO}/rapido" "${TRABALHO}/rapido/*")
  file(GLOB_RECURSE gerais RELATIVE "${TRABALHO}/geral" "${TRABALHO}/geral/*")
  if(NOT rapidos STREQUAL gerais)
    message(SEND_ERROR "pesquisa '${pesquisa}': arquivos diferentes: ${rapidos} / ${gerais}")
    math(EXPR diferencas "${diferencas} + 1")
    continue()
  endif()
  foreach(arquivo IN LISTS rapidos)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
      "${TRABALHO}/rapido/${arquivo}" "${TRABALHO}/geral/${arquivo}" RESULT_VARIABLE r)
    if(NOT r EQUAL 0)
      file(READ "${TRABALHO}/rapido/saida" a)
      file(READ "${TRABALHO}/geral/saida" b)
      file(READ "${TRABALHO}/rapido/erro" c)
      file(READ "${TRABALHO}/geral/erro" d)
      message(SEND_ERROR "pesquisa '${pesquisa}' (gera_pesquisa ${pesquisa}): ${arquivo} difere\n"
        "rapido: ${a}${c}geral:  ${b}${d}")
      math(EXPR diferencas "${diferencas} + 1")
    endif()
  endforeach()
endforeach()
list(LENGTH surveys n)
if(diferencas GREATER 0)
  message(FATAL_ERROR "${diferencas} diferenca(s) em ${n} pesquisas")
endif()
message(STATUS "${n} pesquisas, os dois caminhos iguais")
file(REMOVE_RECURSE "${TRABALHO}")
