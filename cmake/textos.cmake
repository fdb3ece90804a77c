# The text work for the guide and Debian's files: numbers in words, a title's
# underline, a paragraph wrapped to a width (--help's too), and the licence
# as Debian's copyright holds it. Included by cmake/programa.cmake.

# por_extenso(<n> <out> <out capitalised>): <n> in Portuguese words (um ...
# doze; beyond, the digits), and the same with a capital first letter.
function(por_extenso n saida saidaMaiuscula)
  set(numerais um dois tres quatro cinco seis sete oito nove dez onze doze)
  list(LENGTH numerais limite)
  set(texto "${n}")
  if(n GREATER 0 AND n LESS_EQUAL limite)
    math(EXPR indice "${n} - 1")
    list(GET numerais ${indice} texto)
  endif()
  string(SUBSTRING "${texto}" 0 1 inicial)
  string(TOUPPER "${inicial}" inicial)
  string(SUBSTRING "${texto}" 1 -1 resto)
  set(${saida} "${texto}" PARENT_SCOPE)
  set(${saidaMaiuscula} "${inicial}${resto}" PARENT_SCOPE)
endfunction()

# sublinhado(<file> <character> <out>): a line of <character> as long as the
# first line of <file> once configured (@VAR@ replaced, as configure_file
# does with @ONLY): a title's underline that follows the version's length.
function(sublinhado arquivo caractere saida)
  file(STRINGS "${arquivo}" titulo LIMIT_COUNT 1)
  string(CONFIGURE "${titulo}" titulo @ONLY)
  string(LENGTH "${titulo}" largura)
  string(REPEAT "${caractere}" ${largura} linha)
  set(${saida} "${linha}" PARENT_SCOPE)
endfunction()

# quebra_linhas(<text> <width> <out>): <text>'s words (split at blanks) in
# lines of at most <width> bytes, joined by line ends; a longer word has a
# line of its own. A quoted example ("M 10 1,40 60") is one word: a line
# never splits it. The text is cut as a string, never made a list, so a ';'
# or a bracket in it stays as it is.
function(quebra_linhas texto largura saida)
  # The blanks inside quotes become a control byte until the lines are cut.
  string(ASCII 1 junta)
  set(protegido "")
  while(TRUE)
    string(FIND "${texto}" "\"" i)
    if(i LESS 0)
      break()
    endif()
    math(EXPR i "${i} + 1")
    string(SUBSTRING "${texto}" ${i} -1 depois)
    string(FIND "${depois}" "\"" j)
    if(j LESS 0)
      break()
    endif()
    math(EXPR j "${i} + ${j} + 1")
    string(SUBSTRING "${texto}" 0 ${j} trecho)
    string(SUBSTRING "${texto}" ${j} -1 texto)
    string(SUBSTRING "${trecho}" ${i} -1 citado)
    string(SUBSTRING "${trecho}" 0 ${i} antes)
    string(REPLACE " " "${junta}" citado "${citado}")
    string(APPEND protegido "${antes}${citado}")
  endwhile()
  set(texto "${protegido}${texto}")
  set(quebrado "")
  string(LENGTH "${texto}" n)
  while(n GREATER largura)
    # The last blank within the width, or one right after it; else the
    # first blank after the long word.
    math(EXPR corte "${largura} + 1")
    string(SUBSTRING "${texto}" 0 ${corte} inicio)
    string(FIND "${inicio}" " " i REVERSE)
    if(i LESS_EQUAL 0)
      string(FIND "${texto}" " " i)
      if(i LESS 0)
        break()
      endif()
    endif()
    string(SUBSTRING "${texto}" 0 ${i} linha)
    math(EXPR i "${i} + 1")
    string(SUBSTRING "${texto}" ${i} -1 texto)
    string(APPEND quebrado "${linha}\n")
    string(LENGTH "${texto}" n)
  endwhile()
  string(REPLACE "${junta}" " " quebrado "${quebrado}${texto}")
  set(${saida} "${quebrado}" PARENT_SCOPE)
endfunction()

# licenca_debian(<licence file> <out text> <out holders>): the licence's
# text from "Permission" on as Debian's copyright holds it in a field (each
# line indented, an empty one as " ."), and its holders (the Copyright
# line, without "Copyright (c) ").
function(licenca_debian arquivo saidaTexto saidaDireitos)
  file(READ "${arquivo}" licenca)
  string(FIND "${licenca}" "Permission" inicio)
  string(SUBSTRING "${licenca}" ${inicio} -1 texto)
  string(REGEX REPLACE "\n+$" "" texto "${texto}")
  string(REGEX REPLACE "\n\n" "\n.\n" texto "${texto}")
  string(REGEX REPLACE "\n" "\n " texto " ${texto}")
  string(REGEX MATCH "Copyright [^\n]*" direitos "${licenca}")
  string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" direitos "${direitos}")
  set(${saidaTexto} "${texto}" PARENT_SCOPE)
  set(${saidaDireitos} "${direitos}" PARENT_SCOPE)
endfunction()
