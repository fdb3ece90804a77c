# A program's facts, read from its programa.json, and what the configure
# makes of them and checks against them. Included by the top CMakeLists.txt.
include("${CMAKE_CURRENT_LIST_DIR}/textos.cmake")

# le_fonte(<file> <out>): the text of <file> (a path in the project), which
# the configure is run again for when it changes; it fails when the file is
# missing.
function(le_fonte nome saida)
  set(arquivo "${PROJECT_SOURCE_DIR}/${nome}")
  if(NOT EXISTS "${arquivo}")
    message(FATAL_ERROR "falta ${nome}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${arquivo}")
  file(READ "${arquivo}" texto)
  set(${saida} "${texto}" PARENT_SCOPE)
endfunction()

# le_programa(<program>): the facts of <program>/programa.json, as
# <program>_dialogo (ON or OFF), <program>_le and <program>_grava (lists of
# file names), <program>_entrada (its sample input in examples/, or empty)
# and <program>_resumo (a few words on what it does), set in the caller's
# scope, with what is written from them: <program>_resumo_ascii (the resumo
# without accents, for the manual page's NOME and the guide's list),
# <program>_arquivos (the guide's line on what it reads and writes) and
# <program>_ajuda (its own --help text as the inside of a C string literal:
# each paragraph of its explicacao without accents, in lines of at most 76
# bytes, then its line on files). The configure fails on a missing file or
# key, on a sample that examples/ lacks, on a text that cannot be made
# ASCII, and on a manual page or a program's README.md that does not name
# the files it reads and writes.
function(le_programa programa)
  le_fonte(${programa}/programa.json json)
  string(JSON dialogo ERROR_VARIABLE erro GET "${json}" dialogo)
  if(erro)
    message(FATAL_ERROR "${programa}/programa.json: ${erro}")
  endif()
  foreach(chave entrada resumo)
    string(JSON ${chave} ERROR_VARIABLE erro GET "${json}" ${chave})
    if(erro)
      message(FATAL_ERROR "${programa}/programa.json: ${erro}")
    endif()
  endforeach()
  foreach(chave le grava)
    string(JSON n ERROR_VARIABLE erro LENGTH "${json}" ${chave})
    if(erro)
      message(FATAL_ERROR "${programa}/programa.json: ${erro}")
    endif()
    set(${chave} "")
    if(n GREATER 0)
      math(EXPR ultimo "${n} - 1")
      foreach(i RANGE ${ultimo})
        string(JSON nome GET "${json}" ${chave} ${i})
        list(APPEND ${chave} "${nome}")
      endforeach()
    endif()
  endforeach()
  # The files it reads and its input are its sample, in examples/.
  foreach(amostra IN LISTS entrada le)
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/examples/${amostra}")
      message(FATAL_ERROR "${programa}/programa.json: falta examples/${amostra}")
    endif()
  endforeach()
  sem_acentos("${resumo}" resumoAscii "${programa}/programa.json: resumo")
  # The --help text: the page's paragraphs (explicacao), in ASCII and
  # wrapped for a console, then the line on files. Read one by one: a
  # paragraph may hold a ';', which a CMake list would split.
  string(JSON n ERROR_VARIABLE erro LENGTH "${json}" explicacao)
  if(erro OR n EQUAL 0)
    message(FATAL_ERROR "${programa}/programa.json: explicacao, uma lista de paragrafos, falta ou esta vazia")
  endif()
  set(ajuda "")
  math(EXPR ultimo "${n} - 1")
  foreach(i RANGE ${ultimo})
    string(JSON paragrafo GET "${json}" explicacao ${i})
    sem_acentos("${paragrafo}" paragrafo "${programa}/programa.json: explicacao")
    quebra_linhas("${paragrafo}" 76 paragrafo)
    string(APPEND ajuda "${paragrafo}\n\n")
  endforeach()
  linha_de_arquivos("${dialogo}" "${le}" "${grava}" linha)
  quebra_linhas("${linha}" 76 linha)
  string(APPEND ajuda "${linha}\n")
  literal_c("${ajuda}" ajuda)
  # The files it reads and writes, named where a reader looks for them.
  set(arquivos ${le} ${grava})
  confere_readme(${programa} "${arquivos}")
  confere_manual(${programa} "${arquivos}")
  # The guide's line: "Le pesquisa.txt e grava homens.txt."
  set(guia "o teclado")
  if(le)
    list(JOIN le " e " guia)
  endif()
  set(guia "Le ${guia} e nao grava nada.")
  if(grava)
    list(JOIN grava " e " g)
    string(REPLACE "nao grava nada" "grava ${g}" guia "${guia}")
  endif()
  set(${programa}_resumo_ascii "${resumoAscii}" PARENT_SCOPE)
  set(${programa}_ajuda "${ajuda}" PARENT_SCOPE)
  set(${programa}_arquivos "${guia}" PARENT_SCOPE)
  set(${programa}_dialogo "${dialogo}" PARENT_SCOPE)
  set(${programa}_le "${le}" PARENT_SCOPE)
  set(${programa}_grava "${grava}" PARENT_SCOPE)
  set(${programa}_entrada "${entrada}" PARENT_SCOPE)
  set(${programa}_resumo "${resumo}" PARENT_SCOPE)
endfunction()

# sem_acentos(<text> <out> <where>): the text with its accents taken off
# (the letters of Portuguese, by this table), for the texts written in
# ASCII; any other byte beyond ASCII, or a control byte, fails the
# configure, naming it.
function(sem_acentos texto saida origem)
  set(com á à â ã é ê í ó ô õ ú ü ç Á À Â Ã É Ê Í Ó Ô Õ Ú Ü Ç)
  set(sem a a a a e e i o o o u u c A A A A E E I O O O U U C)
  set(i 0)
  foreach(letra IN LISTS com)
    list(GET sem ${i} base)
    string(REPLACE "${letra}" "${base}" texto "${texto}")
    math(EXPR i "${i} + 1")
  endforeach()
  string(REGEX MATCH "[^ -~]+" resto "${texto}")
  if(NOT resto STREQUAL "")
    # The character: its first byte tells how many bytes UTF-8 gives it.
    string(SUBSTRING "${resto}" 0 1 primeiro)
    string(HEX "${primeiro}" hex)
    set(n 1)
    if(hex MATCHES "^[fF]")
      set(n 4)
    elseif(hex MATCHES "^[eE]")
      set(n 3)
    elseif(hex MATCHES "^[cdCD]")
      set(n 2)
    endif()
    string(SUBSTRING "${resto}" 0 ${n} caractere)
    string(HEX "${caractere}" hex)
    string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
    string(STRIP "${hex}" hex)
    string(TOUPPER "${hex}" hex)
    message(FATAL_ERROR "${origem}: o caractere '${caractere}' (bytes ${hex}) nao vira ASCII, em '${texto}'")
  endif()
  set(${saida} "${texto}" PARENT_SCOPE)
endfunction()

# linha_de_arquivos(<dialogue> <reads> <writes> <out>): --help's line on
# what the program reads and writes, as in "Le pesquisa.txt (so le). Grava
# homens.txt."; a program of no files says so in its explicacao, which the
# page shows too.
function(linha_de_arquivos dialogo le grava saida)
  set(partes "")
  if(dialogo)
    list(APPEND partes "Le a entrada padrao (o teclado).")
  endif()
  if(le)
    list(JOIN le " e " l)
    list(APPEND partes "Le ${l} (so le).")
  endif()
  if(grava)
    list(JOIN grava " e " g)
    list(APPEND partes "Grava ${g}.")
  endif()
  list(JOIN partes " " linha)
  set(${saida} "${linha}" PARENT_SCOPE)
endfunction()

# literal_c(<text> <out>): <text> as the inside of a C string literal, for
# a compile definition: a line end as \n, and as an octal escape each byte
# that a build tool or the shell may take for its own in a definition
# (a quote, a backslash, make's # and $, CMake's list separator ;, the
# Visual Studio projects' %, the shell's ' and `).
function(literal_c texto saida)
  string(REPLACE "\\" "\\134" texto "${texto}")
  string(REPLACE "\n" "\\n" texto "${texto}")
  foreach(par "\"=042" "#=043" "$=044" "%=045" "'=047" "`=140")
    string(SUBSTRING "${par}" 0 1 c)
    string(SUBSTRING "${par}" 2 -1 octal)
    string(REPLACE "${c}" "\\${octal}" texto "${texto}")
  endforeach()
  string(REPLACE ";" "\\073" texto "${texto}")
  set(${saida} "${texto}" PARENT_SCOPE)
endfunction()

# confere_readme(<program> <files>): the program's README.md, beside its
# main.cpp, names in backticks every file it reads and writes.
function(confere_readme programa arquivos)
  le_fonte(${programa}/README.md texto)
  foreach(arquivo IN LISTS arquivos)
    string(FIND "${texto}" "`${arquivo}`" j)
    if(j LESS 0)
      message(FATAL_ERROR "${programa}/README.md nao cita `${arquivo}` (de programa.json)")
    endif()
  endforeach()
endfunction()

# confere_manual(<program> <files>): the entries of the manual page's
# ARQUIVOS (".TP" and ".I NAME") are the files it reads and then those it
# writes, in programa.json's order; a program that uses no file has no
# ARQUIVOS. The page's own text says the rest.
function(confere_manual programa arquivos)
  le_fonte(man/${programa}.1 texto)
  set(citados "")
  set(titulo "\n.SH ARQUIVOS")
  string(FIND "${texto}" "${titulo}\n" i)
  if(i GREATER_EQUAL 0)
    string(LENGTH "${titulo}" n)
    math(EXPR i "${i} + ${n}")
    string(SUBSTRING "${texto}" ${i} -1 secao)
    string(REGEX REPLACE "\n\\.SH .*" "" secao "${secao}")
    string(REGEX MATCHALL "\n\\.TP\n\\.I [^\n]*" entradas "${secao}")
    foreach(entrada IN LISTS entradas)
      string(REGEX REPLACE "^\n\\.TP\n\\.I " "" nome "${entrada}")
      list(APPEND citados "${nome}")
    endforeach()
  endif()
  if(NOT citados STREQUAL arquivos)
    list(JOIN arquivos ", " a)
    list(JOIN citados ", " c)
    message(FATAL_ERROR "man/${programa}.1: ARQUIVOS cita '${c}', e programa.json diz que le e grava '${a}'")
  endif()
endfunction()

# lista_do_guia(<out>): the guide's list of the programs, two lines each:
# its resumo, and what it reads and writes. Call after le_programa.
function(lista_do_guia saida)
  set(texto "")
  foreach(programa IN LISTS PROGRAMAS)
    string(APPEND texto "  - ${programa}: ${${programa}_resumo_ascii}.\n    ${${programa}_arquivos}\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" texto "${texto}")
  set(${saida} "${texto}" PARENT_SCOPE)
endfunction()

# exemplos_do_guia(<out>): the guide's sentence on the samples: the files
# the programs read, then the dialogues' answers, wrapped for the guide.
# Call after le_programa.
function(exemplos_do_guia saida)
  set(arquivos "")
  set(respostas "")
  foreach(programa IN LISTS PROGRAMAS)
    list(APPEND arquivos ${${programa}_le})
    if(${programa}_dialogo AND ${programa}_entrada)
      list(APPEND respostas ${${programa}_entrada})
    endif()
  endforeach()
  # "pesquisa.txt e dados.txt, e as respostas digitadas dos dialogos (...)"
  set(partes "")
  if(arquivos)
    list(POP_BACK arquivos ultimo)
    set(lidos "${ultimo}")
    if(arquivos)
      list(JOIN arquivos ", " lidos)
      string(APPEND lidos " e ${ultimo}")
    endif()
    list(APPEND partes "${lidos}")
  endif()
  if(respostas)
    list(JOIN respostas ", " r)
    list(APPEND partes "as respostas digitadas dos dialogos (${r})")
  endif()
  list(JOIN partes ", e " texto)
  set(texto "A pasta de exemplos traz um arquivo para cada programa: ${texto}")
  quebra_linhas("${texto}." 74 texto)
  set(${saida} "${texto}" PARENT_SCOPE)
endfunction()

# pedacos_do_manual(<file> <prefix>): the pieces of the manual pages' shared
# text (man/comum.man), each from its line '.\" == NAME' to the next, set
# in the caller's scope as <prefix>NAME, without their last line end.
function(pedacos_do_manual arquivo prefixo)
  le_fonte(${arquivo} resto)
  set(marca "\n.\\\" == ")
  string(LENGTH "${marca}" tamanho)
  string(FIND "${resto}" "${marca}" i)
  while(i GREATER_EQUAL 0)
    math(EXPR i "${i} + ${tamanho}")
    string(SUBSTRING "${resto}" ${i} -1 resto)
    string(FIND "${resto}" "\n" j)
    string(SUBSTRING "${resto}" 0 ${j} nome)
    math(EXPR j "${j} + 1")
    string(SUBSTRING "${resto}" ${j} -1 resto)
    string(FIND "${resto}" "${marca}" i)
    string(SUBSTRING "${resto}" 0 ${i} texto)
    string(REGEX REPLACE "\n$" "" texto "${texto}")
    set(${prefixo}${nome} "${texto}" PARENT_SCOPE)
  endwhile()
endfunction()

# manual_exemplos(<program> <out>): the manual page's EXEMPLOS, made of the
# pieces man_* (pedacos_do_manual, in the caller's scope) by its facts: its
# sample, a file it reads or the answers of a dialogue; and, for a program
# that writes, the commands that run it on a copy of the samples.
function(manual_exemplos programa saida)
  set(PROGRAMA ${programa})
  set(COMANDO ${programa})
  set(texto ".SH EXEMPLOS")
  if(${programa}_dialogo AND ${programa}_entrada)
    set(ARQUIVO "${${programa}_entrada}")
    string(CONFIGURE "${man_EXEMPLO_RESPOSTAS}" exemplo @ONLY)
    string(APPEND texto "\n${exemplo}")
    string(APPEND COMANDO " < ${ARQUIVO}")
  elseif(${programa}_le)
    list(GET ${programa}_le 0 ARQUIVO)
    string(CONFIGURE "${man_EXEMPLO_ARQUIVO}" exemplo @ONLY)
    string(APPEND texto "\n${exemplo}")
  endif()
  if(${programa}_grava)
    foreach(g IN LISTS ${programa}_grava)
      string(APPEND COMANDO " && cat ${g}")
    endforeach()
    string(REPLACE "-" "\\-" COMANDO "${COMANDO}")
    string(CONFIGURE "${man_EXEMPLOS_COPIA}" pasta @ONLY)
  else()
    set(pasta "${man_EXEMPLOS_PASTA}")
  endif()
  set(${saida} "${texto}\n${pasta}\n${man_GUIA}" PARENT_SCOPE)
endfunction()
