# What a case may point at: nothing outside its working folder. Included by
# tests/CMakeLists.txt, to refuse a case at configure time, and by caso.cmake,
# for what a monta.cmake lays out at run time.
#
# A case never holds a link that leads out (to /dev/full, to a file of the
# machine): a program that replaced it through the link, as root, would
# change the machine. The two things a case may need from outside are made by
# the harness itself, in the working folder, from the names a case lists:
#   cheio     files that are a device whose every write fails (a full disk):
#             a node made with mknod, the numbers of Linux's /dev/full
#   ilegivel  files whose every read fails: a link to /proc/self/mem, which
#             the program only reads (at offset 0 its reads fail)

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/glob_literal.cmake")

# confere_links(<case folder> <name for messages>): every link of antes/ and
# depois/ stays inside the working folder: a relative target with no "..",
# so that a chain of such links only ever goes down.
function(confere_links caso rotulo)
  foreach(pasta antes depois)
    if(NOT IS_DIRECTORY "${caso}/${pasta}")
      continue()
    endif()
    glob_literal("${caso}/${pasta}" padrao)
    file(GLOB_RECURSE itens LIST_DIRECTORIES true RELATIVE "${caso}/${pasta}" "${padrao}/*")
    foreach(item IN LISTS itens)
      if(NOT IS_SYMLINK "${caso}/${pasta}/${item}")
        continue()
      endif()
      file(READ_SYMLINK "${caso}/${pasta}/${item}" alvo)
      if(IS_ABSOLUTE "${alvo}" OR alvo MATCHES "(^|/)\\.\\.(/|$)" OR alvo STREQUAL "")
        # A leading blank keeps CMake from folding the line, and the path whole.
        message(FATAL_ERROR " ${rotulo}/${pasta}/${item}: o link leva para fora do caso ('${alvo}');"
          " um dispositivo cheio se pede em 'cheio', uma leitura que falha em 'ilegivel'")
      endif()
    endforeach()
  endforeach()
endfunction()

# le_especiais(<case folder> <entry> <out> <name for messages>): the names an
# entry cheio or ilegivel lists, one a line, each a plain file name of the
# working folder that antes/ and depois/ do not also hold.
function(le_especiais caso entrada saida rotulo)
  set(nomes "")
  if(EXISTS "${caso}/${entrada}")
    file(STRINGS "${caso}/${entrada}" linhas)
    foreach(nome IN LISTS linhas)
      if(NOT nome MATCHES "^[A-Za-z0-9_][A-Za-z0-9_.-]*$")
        message(FATAL_ERROR " ${rotulo}/${entrada}: nome de arquivo invalido '${nome}'")
      endif()
      if(EXISTS "${caso}/antes/${nome}" OR IS_SYMLINK "${caso}/antes/${nome}"
          OR EXISTS "${caso}/depois/${nome}" OR IS_SYMLINK "${caso}/depois/${nome}")
        message(FATAL_ERROR " ${rotulo}/${entrada}: '${nome}' tambem esta em antes/ ou depois/")
      endif()
      list(APPEND nomes "${nome}")
    endforeach()
    if(NOT nomes)
      message(FATAL_ERROR "${rotulo}/${entrada}: nao nomeia arquivo algum")
    endif()
  endif()
  set(${saida} "${nomes}" PARENT_SCOPE)
endfunction()

