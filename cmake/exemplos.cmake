# The samples of examples/, and the one rule for what else may lie there.
#
#   include(exemplos.cmake)  then  lista_exemplos(<out>)
#   cmake -DESCRITOS=<outputs> -DNOMES=<names> -P exemplos.cmake
#
# The second, for the CI scripts, prints each of <names> that
# escrito_por_programa() says a program writes, one a line.

# escrito_por_programa(<name> <outputs> <out>): TRUE where <name> is one of
# <outputs> (what the programs write, their programa.json's grava) or a
# file a run makes beside one: NAME.novo- or NAME.parcial- and eight hex
# digits (comum/saida.h), left there by a killed run.
function(escrito_por_programa nome escritos saida)
  set(hex "[0-9a-f]")
  foreach(escrito IN LISTS escritos)
    string(LENGTH "${escrito}" tamanho)
    string(LENGTH "${nome}" tamanhoDoNome)
    if(tamanhoDoNome LESS tamanho)
      continue()
    endif()
    string(SUBSTRING "${nome}" 0 ${tamanho} inicio)
    string(SUBSTRING "${nome}" ${tamanho} -1 resto)
    if(inicio STREQUAL escrito
       AND resto MATCHES "^(\\.(novo|parcial)-${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex})?$")
      set(${saida} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${saida} FALSE PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(nome IN LISTS NOMES)
    escrito_por_programa("${nome}" "${ESCRITOS}" escrito)
    if(escrito)
      message("${nome}")
    endif()
  endforeach()
  return()
endif()

# lista_exemplos(<out>): the samples, as full paths. In a git checkout, the
# files of examples/ that git tracks, so that nothing a program wrote there
# is shipped; elsewhere (an export), the folder. In a checkout, a file there
# that git does not track (nor ignores), and that no program writes, is a
# sample that a clone would lack: the configure fails on it, naming it. A
# file new in examples/, or a git add, configures again, and so meets that
# check. Uses PROGRAMAS and each program's <program>_grava
# (cmake/programa.cmake) and consulta_git() (cmake/git.cmake).
function(lista_exemplos saida)
  glob_literal("${PROJECT_SOURCE_DIR}" fonte)
  file(GLOB pasta CONFIGURE_DEPENDS "${fonte}/examples/*")
  consulta_git(rastreados ls-files examples)
  if(rastreados STREQUAL "")
    set(${saida} ${pasta} PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\n" ";" rastreados "${rastreados}")
  list(TRANSFORM rastreados PREPEND "${PROJECT_SOURCE_DIR}/")
  set(escritos "")
  foreach(programa IN LISTS PROGRAMAS)
    list(APPEND escritos ${${programa}_grava})
  endforeach()
  consulta_git(soltos ls-files --others --exclude-standard -- examples)
  string(REPLACE "\n" ";" soltos "${soltos}")
  foreach(solto IN LISTS soltos)
    get_filename_component(nome "${solto}" NAME)
    escrito_por_programa("${nome}" "${escritos}" escrito)
    if(NOT escrito)
      message(FATAL_ERROR "${solto}: uma amostra que o git nao rastreia (git add ${solto}, ou apague-a)")
    endif()
  endforeach()
  # git's index (in a worktree, not under .git/).
  consulta_git(indice rev-parse --path-format=absolute --git-path index)
  if(indice AND EXISTS "${indice}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${indice}")
  endif()
  set(${saida} ${rastreados} PARENT_SCOPE)
endfunction()
