# What is installed and packed: the programs, the guide, the samples and,
# off Windows, the manual pages and Debian's files; cpack makes the .zip
# (Windows), the .tar.gz and the .deb (Linux), or the page's zip (an
# emscripten build, cmake/web.cmake). Included by the top CMakeLists.txt.

# On Windows the zip holds, in its top folder, the programs, the guide as
# LEIAME.txt and the samples in exemplos/, both with CR LF line ends so that
# Notepad shows them; elsewhere the programs go in bin/, the guides and the
# samples in share/doc/programas/, and a manual page for each program.
if(WIN32)
  set(destinoProgramas .)
  set(destinoDocumentos .)
else()
  include(GNUInstallDirs)
  set(destinoProgramas ${CMAKE_INSTALL_BINDIR})
  set(destinoDocumentos ${CMAKE_INSTALL_DOCDIR})
endif()

include(cmake/crlf.cmake)

include(cmake/glob_literal.cmake)

# confere_exemplos(): no file of examples/ that git does not track (nor
# ignores), save what a program writes there (NAME, NAME.novo, NAME.parcial).
function(confere_exemplos)
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" -c core.quotePath=false ls-files --others --exclude-standard -- examples
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE soltos RESULT_VARIABLE gitFalhou OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(gitFalhou OR soltos STREQUAL "")
    return()
  endif()
  set(escritos "")
  foreach(programa IN LISTS PROGRAMAS)
    foreach(nome IN LISTS ${programa}_grava)
      list(APPEND escritos "${nome}" "${nome}.novo" "${nome}.parcial")
    endforeach()
  endforeach()
  string(REPLACE "\n" ";" soltos "${soltos}")
  foreach(solto IN LISTS soltos)
    get_filename_component(nome "${solto}" NAME)
    if(NOT nome IN_LIST escritos)
      message(FATAL_ERROR "${solto}: uma amostra que o git nao rastreia (git add ${solto}, ou apague-a)")
    endif()
  endforeach()
endfunction()

# The samples: in a git checkout, the files of examples/ that git tracks, so
# that nothing a program wrote there is shipped; elsewhere, the folder. In a
# checkout, a file there that git does not track, and that no program
# writes, is a sample that a clone would lack: the configure fails on it.
find_package(Git QUIET)
set(exemplos "")
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -c core.quotePath=false ls-files examples
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE rastreados RESULT_VARIABLE gitFalhou OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT gitFalhou)
    string(REPLACE "\n" ";" rastreados "${rastreados}")
    foreach(exemplo IN LISTS rastreados)
      list(APPEND exemplos "${PROJECT_SOURCE_DIR}/${exemplo}")
    endforeach()
    confere_exemplos()
  endif()
  # A file new in examples/ configures again, and so meets that check.
  glob_literal("${PROJECT_SOURCE_DIR}" fonte)
  file(GLOB todos CONFIGURE_DEPENDS "${fonte}/examples/*")
  # And so does a git add: git's index (in a worktree, not under .git/).
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --path-format=absolute --git-path index
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE indice
    RESULT_VARIABLE gitFalhou OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT gitFalhou AND EXISTS "${indice}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${indice}")
  endif()
endif()
if(NOT exemplos)
  glob_literal("${PROJECT_SOURCE_DIR}" fonte)
  file(GLOB exemplos CONFIGURE_DEPENDS "${fonte}/examples/*")
endif()

# The packages' date: SOURCE_DATE_EPOCH where set, else the last commit's,
# so that two builds of one commit make the same packages byte for byte.
# string(TIMESTAMP) takes it from the environment; cpack has it as
# CPACK_EPOCA (cmake/epoca_do_pacote.cmake).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE epoca RESULT_VARIABLE gitFalhou OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT gitFalhou AND epoca MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${epoca}")
  endif()
  # A new commit dates the packages anew.
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --absolute-git-dir
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE pastaGit RESULT_VARIABLE gitFalhou OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT gitFalhou AND EXISTS "${pastaGit}/logs/HEAD")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${pastaGit}/logs/HEAD")
  endif()
endif()
string(TIMESTAMP CPACK_EPOCA "%s" UTC)
string(TIMESTAMP DATA_VERSAO "%Y-%m-%d" UTC)
string(TIMESTAMP DATA_CHANGELOG "%a, %d %b %Y %H:%M:%S +0000" UTC)

# The number of programs in words, for the guide and the packages' texts:
# they follow PROGRAMAS.
set(numerais um dois tres quatro cinco seis sete oito nove dez onze doze)
list(LENGTH PROGRAMAS QUANTOS)
list(LENGTH numerais limite)
if(QUANTOS GREATER 0 AND QUANTOS LESS_EQUAL limite)
  math(EXPR indice "${QUANTOS} - 1")
  list(GET numerais ${indice} QUANTOS)
endif()
string(SUBSTRING "${QUANTOS}" 0 1 inicial)
string(TOUPPER "${inicial}" inicial)
string(SUBSTRING "${QUANTOS}" 1 -1 resto)
set(QUANTOS_MAIUSCULA "${inicial}${resto}")

# The guide, plain text for Notepad, and the manual pages and Debian's
# changelog and copyright, dated as above and named with the version of
# project().
configure_file(LEIAME.txt guia/LEIAME.txt @ONLY)

if(EMSCRIPTEN)
  include(cmake/web.cmake)
elseif(WIN32)
  install(TARGETS ${PROGRAMAS} RUNTIME DESTINATION ${destinoProgramas})
  copia_crlf("${CMAKE_BINARY_DIR}/guia/LEIAME.txt" "${CMAKE_BINARY_DIR}/LEIAME.txt")
  copia_crlf("${PROJECT_SOURCE_DIR}/LICENSE" "${CMAKE_BINARY_DIR}/LICENSE.txt")
  install(FILES README.md "${CMAKE_BINARY_DIR}/LEIAME.txt" "${CMAKE_BINARY_DIR}/LICENSE.txt"
    DESTINATION .)
  foreach(exemplo IN LISTS exemplos)
    get_filename_component(nome "${exemplo}" NAME)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${exemplo}")
    copia_crlf("${exemplo}" "${CMAKE_BINARY_DIR}/exemplos/${nome}")
    install(FILES "${CMAKE_BINARY_DIR}/exemplos/${nome}" DESTINATION exemplos)
  endforeach()
  # The link time in an .exe's header would make each build's zip differ.
  if(MINGW)
    foreach(programa IN LISTS PROGRAMAS)
      target_link_options(${programa} PRIVATE -Wl,--no-insert-timestamp)
    endforeach()
  endif()
else()
  include(cmake/endurece.cmake)
  install(TARGETS ${PROGRAMAS} RUNTIME DESTINATION ${destinoProgramas})
  install(FILES README.md "${CMAKE_BINARY_DIR}/guia/LEIAME.txt" DESTINATION ${destinoDocumentos})
  install(FILES ${exemplos} DESTINATION ${destinoDocumentos}/exemplos)
  # Manual pages, each naming the other programs, and the changelog and
  # copyright files that Debian expects, compressed as Debian has them.
  find_program(GZIP gzip)
  set(paginas "")
  file(READ man/opcoes.man opcoes)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/man/opcoes.man")
  foreach(programa IN LISTS PROGRAMAS)
    set(outros ${PROGRAMAS})
    list(REMOVE_ITEM outros ${programa})
    list(SORT outros)
    list(TRANSFORM outros PREPEND ".BR ")
    list(TRANSFORM outros APPEND " (1)")
    list(JOIN outros ",\n" VEJA_TAMBEM)
    # The options, alike in every program: one text, named for each.
    set(PROGRAMA ${programa})
    string(CONFIGURE "${opcoes}" OPCOES @ONLY)
    string(STRIP "${OPCOES}" OPCOES)
    configure_file(man/${programa}.1 man/${programa}.1 @ONLY)
    list(APPEND paginas "${CMAKE_BINARY_DIR}/man/${programa}.1")
  endforeach()
  configure_file(pacote/changelog changelog @ONLY)
  file(READ LICENSE LICENCA)
  # Debian's copyright holds the licence's text as its own field: each line
  # indented, an empty one as " .".
  string(FIND "${LICENCA}" "Permission" inicio)
  string(SUBSTRING "${LICENCA}" ${inicio} -1 LICENCA_DEBIAN)
  string(REGEX REPLACE "\n+$" "" LICENCA_DEBIAN "${LICENCA_DEBIAN}")
  string(REGEX REPLACE "\n\n" "\n.\n" LICENCA_DEBIAN "${LICENCA_DEBIAN}")
  string(REGEX REPLACE "\n" "\n " LICENCA_DEBIAN " ${LICENCA_DEBIAN}")
  string(REGEX MATCH "Copyright [^\n]*" DIREITOS "${LICENCA}")
  string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" DIREITOS "${DIREITOS}")
  configure_file(pacote/copyright copyright @ONLY)
  set(changelog "${CMAKE_BINARY_DIR}/changelog")
  if(GZIP)
    execute_process(COMMAND "${GZIP}" -9nkf ${paginas} "${changelog}" COMMAND_ERROR_IS_FATAL ANY)
    list(TRANSFORM paginas APPEND .gz)
    string(APPEND changelog .gz)
  endif()
  install(FILES ${paginas} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES "${changelog}" "${CMAKE_BINARY_DIR}/copyright" DESTINATION ${destinoDocumentos})
  # The .tar.gz has the guide and the licence at its top too, beside bin/
  # and share/.
  set(CPACK_NO_TOPO "${CMAKE_BINARY_DIR}/guia/LEIAME.txt" "${PROJECT_SOURCE_DIR}/LICENSE")
endif()
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/antes_de_empacotar.cmake")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/epoca_do_pacote.cmake")

# Packages: cpack in a Windows build makes the .zip, in a Linux build the
# .tar.gz and the .deb.
set(CPACK_PACKAGE_VENDOR "Programas")
set(CPACK_PACKAGE_CONTACT "Equipe dos Programas <equipe@programas.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Pequenos programas de console sobre registros, funções e arquivos de texto")
# The extended description: each program with its resumo (programa.json),
# in lines of at most 72 bytes, short enough for Debian's tools.
list(LENGTH PROGRAMAS quantos)
set(texto "Um conjunto de ensino:")
set(i 0)
foreach(programa IN LISTS PROGRAMAS)
  math(EXPR i "${i} + 1")
  if(i EQUAL 1)
    set(juntor " ")
  elseif(i EQUAL quantos)
    set(juntor " e ")
  else()
    set(juntor ", ")
  endif()
  string(APPEND texto "${juntor}${programa} (${${programa}_resumo})")
endforeach()
string(APPEND texto ". Cada programa roda uma vez, fala português no console"
  " e lê e grava arquivos de texto da pasta de trabalho.")
string(REPLACE " " ";" palavras "${texto}")
set(CPACK_PACKAGE_DESCRIPTION "")
set(linha "")
foreach(palavra IN LISTS palavras)
  string(LENGTH "${linha} ${palavra}" largura)
  if(linha STREQUAL "")
    set(linha "${palavra}")
  elseif(largura GREATER 72)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "${linha}\n")
    set(linha "${palavra}")
  else()
    string(APPEND linha " ${palavra}")
  endif()
endforeach()
string(APPEND CPACK_PACKAGE_DESCRIPTION "${linha}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
elseif(NOT EMSCRIPTEN) # the page's zip: cmake/web.cmake
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  # The C and C++ libraries at the versions the programs were built against.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
