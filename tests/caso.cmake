# Runs one end-to-end case of a program and compares all it leaves behind.
#
#   cmake -DPROGRAMA=<exe> -DCASO=<case folder> -DTRABALHO=<scratch folder>
#         [-DEMULADOR=<launcher>] [-DCRLF=ON] [-DTEMPO_LIMITE=<s>] -P caso.cmake
#
# With -DTABELA=<table file>, CASO names a row of that table instead, which
# is first laid out as a case folder (tabela.cmake); -DNOME=<program> and
# -DVERSAO=<version> give the table its values {PROGRAMA} and {VERSAO}.
#
# The case folder holds:
#   argumentos  the program's arguments, one a line (absent: none)
#   entrada   typed input, fed on standard input (absent: empty input)
#   antes/    files of the working directory before the run (absent: none)
#   saida     expected console output, byte for byte
#   erro      expected standard error (absent: empty)
#   estado    expected exit status, a number (absent: 0)
#   depois/   expected working directory after the run (absent: empty)
#   cheio, ilegivel  names of files the harness makes in the working folder:
#             a device whose writes fail, a link whose reads fail (links.cmake)
#   windows   optional: "nao <reason>" leaves the case out of Windows runs
#   web       optional: "nao <reason>" leaves the case out of the web page's
#             (both read at configure time: such a case never comes here)
#   monta.cmake  optional: a script that lays out the rest of the case, run
#             in a copy of the folder (CASO is that copy, PROJETO the
#             project's folder)
#
# With CRLF=ON (Windows builds) every line end of entrada, antes/, saida and
# depois/ is given and expected as CR LF, as Windows text files have it.
#
# With -DRESUMO=<file> (tests/confere) the run also writes there one line,
# "ok <RESUMO_NOME>" or "FALHOU <RESUMO_NOME>: <what differs>" and the
# first differing line, expected and obtained, each on an indented line.
#
# With CASO_REESCREVER=1 in the environment a failing case is written back
# from what the program printed and left (reescreve.cmake), unless
# -DREESCREVIVEL=OFF (the harness's own wrong-on-purpose cases).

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
include("${CMAKE_CURRENT_LIST_DIR}/links.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/reescreve.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/crlf.cmake")
file(REMOVE_RECURSE "${TRABALHO}")
# origem: the case's own folder, or its table, and the row: what a rewrite
# writes back to; montado: a monta.cmake laid part of the case out.
set(origem "${CASO}")
set(montado OFF)
if(DEFINED TABELA)
  file(RELATIVE_PATH nomeTabela "${CMAKE_CURRENT_LIST_DIR}" "${TABELA}")
  set(nomeCaso "tabela ${nomeTabela}, caso ${CASO}")
  set(origem "${TABELA}")
  set(linhaTabela "${CASO}")
  foreach(var NOME VERSAO)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "caso.cmake: falta -D${var} para a tabela")
    endif()
  endforeach()
  monta_caso("${TABELA}" "${CASO}" "${TRABALHO}/caso" "${NOME}" "${VERSAO}")
  set(CASO "${TRABALHO}/caso")
elseif(EXISTS "${CASO}/monta.cmake")
  # A case too large to keep in git: its script lays out the rest of it.
  set(nomeCaso "${CASO}")
  file(COPY "${CASO}/" DESTINATION "${TRABALHO}/caso")
  set(CASO "${TRABALHO}/caso")
  set(montado ON)
  include("${CASO}/monta.cmake")
else()
  set(nomeCaso "${CASO}")
endif()
# Checked again here: a monta.cmake lays out what the configure never saw.
confere_links("${CASO}" "${nomeCaso}")
le_especiais("${CASO}" cheio cheios "${nomeCaso}")
le_especiais("${CASO}" ilegivel ilegiveis "${nomeCaso}")
set(estadoEsperado 0)
if(EXISTS "${CASO}/estado")
  file(STRINGS "${CASO}/estado" estadoEsperado LIMIT_COUNT 1)
  confere_estado("${estadoEsperado}" "${nomeCaso}/estado")
endif()


# A case without saida is not one yet: under the rewrite it is run against
# an empty one and fails, so that the rewrite starts it (its saida, erro,
# estado and depois/ written from the run); otherwise it fails at once.
set(semSaida OFF)
if(NOT EXISTS "${CASO}/saida")
  if(NOT "$ENV{CASO_REESCREVER}" STREQUAL "1" OR REESCREVIVEL STREQUAL "OFF")
    message(FATAL_ERROR "${CASO}: falta o arquivo saida")
  endif()
  set(semSaida ON)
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

# A case's file, or an empty one where the case has none.
function(copia_ou_vazio origem destino)
  if(EXISTS "${origem}")
    copia("${origem}" "${destino}")
  else()
    file(WRITE "${destino}" "")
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
  set(${saida}_byte ${baixo} PARENT_SCOPE)
  list(LENGTH pares n)
  list(REVERSE pares)
  list(FIND pares 0a ultimo)
  if(ultimo LESS 0)
    set(${saida}_inicio 0 PARENT_SCOPE)
  else()
    math(EXPR inicio "${n} - ${ultimo}")
    set(${saida}_inicio ${inicio} PARENT_SCOPE)
  endif()
  list(FILTER pares INCLUDE REGEX "^0a$")
  list(LENGTH pares linhas)
  math(EXPR linha "${linhas} + 1")
  set(${saida} "byte ${baixo}, linha ${linha}" PARENT_SCOPE)
endfunction()

# linha_de(<file> <line's offset> <out> [<offset of the difference>]): the
# line of a file that starts at the offset, readable on one line of a
# report: without its line end (CR LF in a Windows run), \\, \r, \t and
# other control bytes escaped (\xHH) as a table's cells are; <out>_fim says
# whether it had a line end. Of a long line, 300 bytes from a little before
# the difference, "..." for what is left out, never a UTF-8 character cut.
# A file that ends before the line: "(nada)".
function(linha_de arquivo inicio saida)
  set(${saida}_fim OFF PARENT_SCOPE)
  file(SIZE "${arquivo}" tamanho)
  if(inicio GREATER_EQUAL tamanho)
    set(${saida} "(nada)" PARENT_SCOPE)
    return()
  endif()
  set(antes "")
  if(ARGC GREATER 3)
    math(EXPR desde "${ARGV3} - 60")
    math(EXPR alem "${ARGV3} - ${inicio}")
    if(alem GREATER 240)
      set(inicio ${desde})
      set(antes "...")
    endif()
  endif()
  file(READ "${arquivo}" h OFFSET ${inicio} LIMIT 300 HEX)
  # Not a character's continuation bytes at the start.
  while(h MATCHES "^[89ab]")
    string(SUBSTRING "${h}" 2 -1 h)
    math(EXPR inicio "${inicio} + 1")
  endwhile()
  # Up to the line end, if it is there.
  string(LENGTH "${h}" n)
  math(EXPR fimLido "${inicio} + ${n} / 2")
  set(temFim OFF)
  set(i 0)
  while(i LESS n)
    string(SUBSTRING "${h}" ${i} 2 b)
    if(b STREQUAL "0a")
      string(SUBSTRING "${h}" 0 ${i} h)
      set(temFim ON)
      set(${saida}_fim ON PARENT_SCOPE)
      break()
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set(depois "")
  if(NOT temFim AND fimLido LESS tamanho)
    # Cut short: not a character's first bytes at the end.
    string(REGEX REPLACE "([c-f].|[ef].[89ab].|f.[89ab].[89ab].)$" "" h "${h}")
    set(depois "...")
  endif()
  if(CRLF AND temFim)
    string(REGEX REPLACE "0d$" "" h "${h}")
  endif()
  # The bytes from their hex (a read as text would drop its CRs), escaped.
  set(t "")
  string(LENGTH "${h}" n)
  set(i 0)
  while(i LESS n)
    string(SUBSTRING "${h}" ${i} 2 b)
    math(EXPR i "${i} + 2")
    math(EXPR v "0x${b}")
    if(v EQUAL 92)
      string(APPEND t "\\\\")
    elseif(v EQUAL 13)
      string(APPEND t "\\r")
    elseif(v EQUAL 9)
      string(APPEND t "\\t")
    elseif(v LESS 32 OR v EQUAL 127)
      string(APPEND t "\\x${b}")
    else()
      string(ASCII ${v} c)
      string(APPEND t "${c}")
    endif()
  endwhile()
  set(${saida} "${antes}${t}${depois}" PARENT_SCOPE)
endfunction()

# resume(<what differs> <expected file> <obtained file>): the one line a
# case's summary names (the first difference found, by the order of
# the checks) and the differing line of each file.
function(resume quem esperado obtido)
  if(DEFINED resumo_quem)
    return()
  endif()
  primeira_diferenca("${esperado}" "${obtido}" onde)
  linha_de("${esperado}" ${onde_inicio} le ${onde_byte})
  linha_de("${obtido}" ${onde_inicio} lo ${onde_byte})
  # Lines that differ only in their end: say which one has none.
  if(le STREQUAL lo)
    if(NOT le_fim)
      string(APPEND le " (sem fim de linha)")
    endif()
    if(NOT lo_fim)
      string(APPEND lo " (sem fim de linha)")
    endif()
  endif()
  set(resumo_quem "${quem}" PARENT_SCOPE)
  set(resumo_linhas "  esperado: ${le}\n  obtido: ${lo}\n" PARENT_SCOPE)
endfunction()

# Compares two files byte for byte; a mismatch goes to the report, and to
# the summary as <quem>.
function(compara rotulo esperado obtido quem)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${esperado}" "${obtido}"
    RESULT_VARIABLE diferem OUTPUT_QUIET ERROR_QUIET)
  if(diferem)
    resume("${quem}" "${esperado}" "${obtido}")
    set(resumo_quem "${resumo_quem}" PARENT_SCOPE)
    set(resumo_linhas "${resumo_linhas}" PARENT_SCOPE)
    mostra("${esperado}" ta)
    mostra("${obtido}" tb)
    primeira_diferenca("${esperado}" "${obtido}" onde)
    falha("${rotulo} difere, a partir do ${onde}.\n--- esperado, ${ta}\n--- obtido, ${tb}")
    set(falhas ${falhas} PARENT_SCOPE)
    set(relato "${relato}" PARENT_SCOPE)
  endif()
endfunction()

# resume_arquivo(<name> <expected, or ""> <obtained, or "">): a file missing,
# left over or of another kind, as the summary shows it.
function(resume_arquivo nome esperado obtido)
  if(DEFINED resumo_quem)
    return()
  endif()
  foreach(lado esperado obtido)
    set(f "${${lado}}")
    if(f STREQUAL "")
      set(${lado} "(nenhum arquivo)")
    elseif(IS_SYMLINK "${f}")
      file(READ_SYMLINK "${f}" alvo)
      set(${lado} "(um link para ${alvo})")
    elseif(IS_DIRECTORY "${f}")
      set(${lado} "(uma pasta)")
    else()
      linha_de("${f}" 0 l)
      set(${lado} "${l}")
    endif()
  endforeach()
  set(resumo_quem "${nome}" PARENT_SCOPE)
  set(resumo_linhas "  esperado: ${esperado}\n  obtido: ${obtido}\n" PARENT_SCOPE)
endfunction()

set(dir "${TRABALHO}/dir")
set(esp "${TRABALHO}/esperado")
file(MAKE_DIRECTORY "${dir}")

if(IS_DIRECTORY "${CASO}/antes")
  copia("${CASO}/antes" "${dir}")
endif()
# What a case needs from outside its folder, made inside it: a device node
# with /dev/full's numbers, a link to /proc/self/mem.
foreach(nome IN LISTS cheios)
  execute_process(COMMAND mknod "${dir}/${nome}" c 1 7
    RESULT_VARIABLE r ERROR_VARIABLE e)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "${nomeCaso}: mknod ${nome} falhou (${r}): ${e}")
  endif()
endforeach()
foreach(nome IN LISTS ilegiveis)
  file(CREATE_LINK "/proc/self/mem" "${dir}/${nome}" SYMBOLIC)
endforeach()
copia_ou_vazio("${CASO}/entrada" "${TRABALHO}/entrada")

set(comando "${PROGRAMA}")
if(EMULADOR)
  set(comando ${EMULADOR} "${PROGRAMA}")
endif()
# One argument a line; an argument holding ';' would be split.
if(EXISTS "${CASO}/argumentos")
  file(STRINGS "${CASO}/argumentos" argumentos)
  list(APPEND comando ${argumentos})
endif()
execute_process(
  COMMAND ${comando}
  WORKING_DIRECTORY "${dir}"
  INPUT_FILE "${TRABALHO}/entrada"
  OUTPUT_FILE "${TRABALHO}/saida"
  ERROR_FILE "${TRABALHO}/erro"
  TIMEOUT ${TEMPO_LIMITE}
  RESULT_VARIABLE status)

# What is expected is laid out only now, once the program has ended: a
# program under test (a student's) never sees it beside its folder.
file(REMOVE_RECURSE "${esp}")
file(MAKE_DIRECTORY "${esp}")
if(IS_DIRECTORY "${CASO}/depois")
  copia("${CASO}/depois" "${esp}/depois")
endif()
if(semSaida)
  file(WRITE "${esp}/saida" "")
  falha("falta o arquivo saida: o caso comeca pelo que o programa fez")
else()
  copia("${CASO}/saida" "${esp}/saida")
endif()
copia_ou_vazio("${CASO}/erro" "${esp}/erro")

if(NOT status STREQUAL estadoEsperado)
  falha("status de saida: esperado ${estadoEsperado}, obtido '${status}'")
endif()
# The summary names one difference: a run cut short, else the first of the
# console, the errors, the files and the status.
if(NOT status MATCHES "^[0-9]+$" AND status MATCHES "timeout")
  set(resumo_quem "nao terminou em ${TEMPO_LIMITE} s")
  set(resumo_linhas "")
endif()
compara("a saida do console" "${esp}/saida" "${TRABALHO}/saida" console)
compara("a saida de erro" "${esp}/erro" "${TRABALHO}/erro" erros)

# Lists are tested by their length: a file named N, off or x-NOTFOUND is a
# file like any other, not a false value.
lista("${esp}/depois" esperados)
lista("${dir}" obtidos)
# The files the harness made must still be what it made: a program that
# replaced one changed only its working folder, but failed all the same.
foreach(nome IN LISTS cheios)
  set(tipo "")
  if(NOT IS_SYMLINK "${dir}/${nome}")
    execute_process(COMMAND stat -c "%F %t,%T" "${dir}/${nome}"
      OUTPUT_VARIABLE tipo OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT tipo STREQUAL "character special file 1,7")
    falha("${nome}: esperado o dispositivo cheio (1,7), obtido '${tipo}'")
    if(NOT DEFINED resumo_quem)
      set(resumo_quem "${nome}")
      set(resumo_linhas "  esperado: (o dispositivo cheio, 1,7)\n  obtido: (${tipo})\n")
    endif()
  endif()
endforeach()
foreach(nome IN LISTS ilegiveis)
  set(alvo "")
  if(IS_SYMLINK "${dir}/${nome}")
    file(READ_SYMLINK "${dir}/${nome}" alvo)
  endif()
  if(NOT alvo STREQUAL "/proc/self/mem")
    falha("${nome}: esperado o link para /proc/self/mem, obtido '${alvo}'")
    if(NOT DEFINED resumo_quem)
      set(resumo_quem "${nome}")
      set(resumo_linhas "  esperado: (um link para /proc/self/mem)\n  obtido: (${alvo})\n")
    endif()
  endif()
endforeach()
foreach(nome IN LISTS cheios ilegiveis)
  list(REMOVE_ITEM obtidos "${nome}")
endforeach()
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
  list(GET faltam 0 item)
  resume_arquivo("${item}" "${esp}/depois/${item}" "")
  string(REPLACE ";" "\n  " t "${faltam}")
  falha("arquivos que faltam no diretorio de trabalho:\n  ${t}")
endif()
if(nSobram GREATER 0)
  list(GET sobram 0 item)
  resume_arquivo("${item}" "" "${dir}/${item}")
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
      resume_arquivo("${item}" "${e}" "${o}")
    else()
      file(READ_SYMLINK "${e}" ae)
      file(READ_SYMLINK "${o}" ao)
      if(NOT ae STREQUAL ao)
        falha("${item}: link para '${ao}', esperado '${ae}'")
        resume_arquivo("${item}" "${e}" "${o}")
      endif()
    endif()
  elseif(IS_SYMLINK "${o}")
    falha("${item}: esperado um arquivo, obtido um link simbolico")
    resume_arquivo("${item}" "${e}" "${o}")
  else()
    compara("${item}" "${e}" "${o}" "${item}")
  endif()
endforeach()

if(NOT DEFINED resumo_quem AND NOT status STREQUAL estadoEsperado)
  set(resumo_quem estado)
  set(resumo_linhas "  esperado: ${estadoEsperado}\n  obtido: ${status}\n")
endif()
if(DEFINED RESUMO)
  if(falhas GREATER 0)
    file(WRITE "${RESUMO}" "FALHOU ${RESUMO_NOME}: ${resumo_quem}\n${resumo_linhas}")
  else()
    file(WRITE "${RESUMO}" "ok ${RESUMO_NOME}\n")
  endif()
endif()

if(falhas GREATER 0)
  if("$ENV{CASO_REESCREVER}" STREQUAL "1" AND NOT REESCREVIVEL STREQUAL "OFF")
    reescreve()
  endif()
  # On a line of its own: FATAL_ERROR folds long texts.
  message(NOTICE "${relato}\n${nomeCaso}: ${falhas} diferenca(s); o caso rodou em ${dir}")
  message(FATAL_ERROR "o caso falhou")
endif()
