# Runs one end-to-end case of a program and compares all it leaves behind.
#
#   cmake -DPROGRAMA=<exe> -DCASO=<case folder> -DTRABALHO=<scratch folder>
#         [-DEMULADOR=<launcher>] [-DCRLF=ON] [-DTEMPO_LIMITE=<s>] -P caso.cmake
#
# With -DTABELA=<table file>, CASO names a row of that table instead, which
# is first laid out as a case folder (tabela.cmake).
#
# The case folder holds:
#   entrada   typed input, fed on standard input (absent: empty input)
#   antes/    files of the working directory before the run (absent: none)
#   saida     expected console output, byte for byte
#   depois/   expected working directory after the run (absent: empty)
#   windows   optional: "nao <reason>" leaves the case out of Windows runs
#   web       optional: "nao <reason>" leaves the case out of the web page's
#             (both read at configure time: such a case never comes here)
#   monta.cmake  optional: a script that lays out the rest of the case, run
#             in a copy of the folder (CASO is that copy, PROJETO the
#             project's folder)
#
# With CRLF=ON (Windows builds) every line end of entrada, antes/, saida and
# depois/ is given and expected as CR LF, as Windows text files have it.

cmake_minimum_required(VERSION 3.21)

# The project's folder, for cases that take their files from examples/.
get_filename_component(PROJETO "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

foreach(var PROGRAMA CASO TRABALHO)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "caso.cmake: falta -D${var}")
  endif()
endforeach()
if(NOT DEFINED TEMPO_LIMITE)
  set(TEMPO_LIMITE 10)
endif()

include("${CMAKE_CURRENT_LIST_DIR}/tabela.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/crlf.cmake")
file(REMOVE_RECURSE "${TRABALHO}")
if(DEFINED TABELA)
  file(RELATIVE_PATH nomeTabela "${CMAKE_CURRENT_LIST_DIR}" "${TABELA}")
  set(nomeCaso "tabela ${nomeTabela}, caso ${CASO}")
  monta_caso("${TABELA}" "${CASO}" "${TRABALHO}/caso")
  set(CASO "${TRABALHO}/caso")
elseif(EXISTS "${CASO}/monta.cmake")
  # A case too large to keep in git: its script lays out the rest of it.
  set(nomeCaso "${CASO}")
  file(COPY "${CASO}/" DESTINATION "${TRABALHO}/caso")
  set(CASO "${TRABALHO}/caso")
  include("${CASO}/monta.cmake")
else()
  set(nomeCaso "${CASO}")
endif()


if(NOT EXISTS "${CASO}/saida")
  message(FATAL_ERROR "${CASO}: falta o arquivo saida")
endif()

# Copies a file, a symlink or a folder tree, turning LF into CR LF when asked.
function(copia origem destino)
  if(IS_SYMLINK "${origem}")
    file(READ_SYMLINK "${origem}" alvo)
    file(CREATE_LINK "${alvo}" "${destino}" SYMBOLIC)
  elseif(IS_DIRECTORY "${origem}")
    file(MAKE_DIRECTORY "${destino}")
    # "*" also matches names that start with a dot.
    glob_literal("${origem}" padrao)
    file(GLOB filhos LIST_DIRECTORIES true "${padrao}/*")
    foreach(filho IN LISTS filhos)
      get_filename_component(nome "${filho}" NAME)
      copia("${filho}" "${destino}/${nome}")
    endforeach()
  elseif(CRLF)
    copia_crlf("${origem}" "${destino}")
  else()
    file(COPY_FILE "${origem}" "${destino}")
  endif()
endfunction()

# Lists a tree as relative paths, folders marked by a trailing slash.
function(lista raiz saida)
  set(itens "")
  if(IS_DIRECTORY "${raiz}")
    glob_literal("${raiz}" padrao)
    file(GLOB_RECURSE todos LIST_DIRECTORIES true RELATIVE "${raiz}" "${padrao}/*")
    foreach(item IN LISTS todos)
      if(IS_DIRECTORY "${raiz}/${item}" AND NOT IS_SYMLINK "${raiz}/${item}")
        list(APPEND itens "${item}/")
      else()
        list(APPEND itens "${item}")
      endif()
    endforeach()
  endif()
  list(SORT itens)
  set(${saida} "${itens}" PARENT_SCOPE)
endfunction()

set(falhas 0)
set(relato "")

function(falha texto)
  math(EXPR n "${falhas} + 1")
  set(falhas ${n} PARENT_SCOPE)
  set(relato "${relato}\n${texto}\n" PARENT_SCOPE)
endfunction()

# Shows a byte string readably: the text itself, then its bytes in hex.
function(mostra arquivo saida)
  file(READ "${arquivo}" hex HEX)
  string(LENGTH "${hex}" n)
  math(EXPR n "${n} / 2")
  if(n LESS 2000)
    file(READ "${arquivo}" texto)
    string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
    set(${saida} "${n} bytes:\n${texto}\n[fim] hex: ${hex}" PARENT_SCOPE)
  else()
    set(${saida} "${n} bytes (grande demais para mostrar)" PARENT_SCOPE)
  endif()
endfunction()

# Where two files first differ: the byte offset (from 0) and its line (from
# 1), found by halving on their bytes in hex.
function(primeira_diferenca a b saida)
  file(READ "${a}" ha HEX)
  file(READ "${b}" hb HEX)
  string(LENGTH "${ha}" na)
  string(LENGTH "${hb}" nb)
  math(EXPR baixo 0)
  if(na LESS nb)
    math(EXPR alto "${na} / 2")
  else()
    math(EXPR alto "${nb} / 2")
  endif()
  # The longest common prefix, in bytes, lies in [baixo, alto].
  while(baixo LESS alto)
    math(EXPR meio "(${baixo} + ${alto} + 1) / 2")
    math(EXPR n "${meio} * 2")
    string(SUBSTRING "${ha}" 0 ${n} pa)
    string(SUBSTRING "${hb}" 0 ${n} pb)
    if(pa STREQUAL pb)
      set(baixo ${meio})
    else()
      math(EXPR alto "${meio} - 1")
    endif()
  endwhile()
  math(EXPR n "${baixo} * 2")
  string(SUBSTRING "${ha}" 0 ${n} prefixo)
  string(REGEX MATCHALL "(..)" pares "${prefixo}")
  list(FILTER pares INCLUDE REGEX "^0a$")
  list(LENGTH pares linhas)
  math(EXPR linha "${linhas} + 1")
  set(${saida} "byte ${baixo}, linha ${linha}" PARENT_SCOPE)
endfunction()

# Compares two files byte for byte; a mismatch goes to the report.
function(compara rotulo esperado obtido)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${esperado}" "${obtido}"
    RESULT_VARIABLE diferem OUTPUT_QUIET ERROR_QUIET)
  if(diferem)
    mostra("${esperado}" ta)
    mostra("${obtido}" tb)
    primeira_diferenca("${esperado}" "${obtido}" onde)
    falha("${rotulo} difere, a partir do ${onde}.\n--- esperado, ${ta}\n--- obtido, ${tb}")
    set(falhas ${falhas} PARENT_SCOPE)
    set(relato "${relato}" PARENT_SCOPE)
  endif()
endfunction()

set(dir "${TRABALHO}/dir")
set(esp "${TRABALHO}/esperado")
file(MAKE_DIRECTORY "${dir}" "${esp}")

if(IS_DIRECTORY "${CASO}/antes")
  copia("${CASO}/antes" "${dir}")
endif()
if(IS_DIRECTORY "${CASO}/depois")
  copia("${CASO}/depois" "${esp}/depois")
endif()
copia("${CASO}/saida" "${esp}/saida")
if(EXISTS "${CASO}/entrada")
  copia("${CASO}/entrada" "${TRABALHO}/entrada")
else()
  file(WRITE "${TRABALHO}/entrada" "")
endif()

set(comando "${PROGRAMA}")
if(EMULADOR)
  set(comando ${EMULADOR} "${PROGRAMA}")
endif()
execute_process(
  COMMAND ${comando}
  WORKING_DIRECTORY "${dir}"
  INPUT_FILE "${TRABALHO}/entrada"
  OUTPUT_FILE "${TRABALHO}/saida"
  ERROR_FILE "${TRABALHO}/erro"
  TIMEOUT ${TEMPO_LIMITE}
  RESULT_VARIABLE status)

if(NOT status STREQUAL "0")
  falha("status de saida: esperado 0, obtido '${status}'")
endif()
file(SIZE "${TRABALHO}/erro" n)
if(n GREATER 0)
  mostra("${TRABALHO}/erro" t)
  falha("a saida de erro devia ficar vazia; obtido ${t}")
endif()
compara("a saida do console" "${esp}/saida" "${TRABALHO}/saida")

# Lists are tested by their length: a file named N, off or x-NOTFOUND is a
# file like any other, not a false value.
lista("${esp}/depois" esperados)
lista("${dir}" obtidos)
list(LENGTH esperados nEsperados)
list(LENGTH obtidos nObtidos)
set(faltam "${esperados}")
if(nObtidos GREATER 0)
  list(REMOVE_ITEM faltam ${obtidos})
endif()
set(sobram "${obtidos}")
if(nEsperados GREATER 0)
  list(REMOVE_ITEM sobram ${esperados})
endif()
list(LENGTH faltam nFaltam)
list(LENGTH sobram nSobram)
if(nFaltam GREATER 0)
  string(REPLACE ";" "\n  " t "${faltam}")
  falha("arquivos que faltam no diretorio de trabalho:\n  ${t}")
endif()
if(nSobram GREATER 0)
  string(REPLACE ";" "\n  " t "${sobram}")
  falha("arquivos inesperados no diretorio de trabalho:\n  ${t}")
endif()
foreach(item IN LISTS esperados)
  set(e "${esp}/depois/${item}")
  set(o "${dir}/${item}")
  if(NOT item IN_LIST obtidos OR item MATCHES "/$")
    continue()
  endif()
  if(IS_SYMLINK "${e}")
    if(NOT IS_SYMLINK "${o}")
      falha("${item}: esperado um link simbolico")
    else()
      file(READ_SYMLINK "${e}" ae)
      file(READ_SYMLINK "${o}" ao)
      if(NOT ae STREQUAL ao)
        falha("${item}: link para '${ao}', esperado '${ae}'")
      endif()
    endif()
  elseif(IS_SYMLINK "${o}")
    falha("${item}: esperado um arquivo, obtido um link simbolico")
  else()
    compara("${item}" "${e}" "${o}")
  endif()
endforeach()

if(falhas GREATER 0)
  # On a line of its own: FATAL_ERROR folds long texts.
  message(NOTICE "${relato}\n${nomeCaso}: ${falhas} diferenca(s); o caso rodou em ${dir}")
  message(FATAL_ERROR "o caso falhou")
endif()
