# The text work for the guide and Debian's files: numbers in words, a title's
# underline, a paragraph wrapped to a width, and the licence as Debian's
# copyright holds it. Included by cmake/pacotes.cmake.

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
# line of its own.
function(quebra_linhas texto largura saida)
  string(REPLACE " " ";" palavras "${texto}")
  set(quebrado "")
  set(linha "")
  foreach(palavra IN LISTS palavras)
    string(LENGTH "${linha} ${palavra}" tamanho)
    if(linha STREQUAL "")
      set(linha "${palavra}")
    elseif(tamanho GREATER largura)
      string(APPEND quebrado "${linha}\n")
      set(linha "${palavra}")
    else()
      string(APPEND linha " ${palavra}")
    endif()
  endforeach()
  set(${saida} "${quebrado}${linha}" PARENT_SCOPE)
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
