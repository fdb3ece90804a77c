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
include(cmake/git.cmake)
include(cmake/exemplos.cmake)
include(cmake/epoca.cmake)

lista_exemplos(exemplos)

# The number of programs in words, for the guide and the packages' texts:
# they follow PROGRAMAS.
list(LENGTH PROGRAMAS quantos)
por_extenso(${quantos} QUANTOS QUANTOS_MAIUSCULA)

# The guide, plain text for Notepad, and the manual pages and Debian's
# changelog and copyright, dated as above and named with the version of
# project().
sublinhado("${PROJECT_SOURCE_DIR}/LEIAME.txt" = SUBLINHADO_GUIA)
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
  file(READ man/mensagens.man MENSAGENS)
  string(STRIP "${MENSAGENS}" MENSAGENS)
  pedacos_do_manual(man/comum.man man_)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/man/opcoes.man" "${PROJECT_SOURCE_DIR}/man/mensagens.man")
  foreach(programa IN LISTS PROGRAMAS)
    set(outros ${PROGRAMAS})
    list(REMOVE_ITEM outros ${programa})
    list(SORT outros)
    list(TRANSFORM outros PREPEND ".BR ")
    list(TRANSFORM outros APPEND " (1)")
    list(JOIN outros ",\n" OUTROS)
    # The options and the shared sections, alike in every program: one
    # text, named for each, from its programa.json.
    set(PROGRAMA ${programa})
    string(TOUPPER ${programa} PROGRAMA_TITULO)
    set(RESUMO "${${programa}_resumo_ascii}")
    string(CONFIGURE "${opcoes}" OPCOES @ONLY)
    string(STRIP "${OPCOES}" OPCOES)
    foreach(secao NOME SINOPSE ESTADO VEJA_TAMBEM)
      string(CONFIGURE "${man_${secao}}" ${secao} @ONLY)
    endforeach()
    manual_exemplos(${programa} EXEMPLOS)
    configure_file(man/${programa}.1 man/${programa}.1 @ONLY)
    list(APPEND paginas "${CMAKE_BINARY_DIR}/man/${programa}.1")
  endforeach()
  configure_file(pacote/changelog changelog @ONLY)
  licenca_debian(LICENSE LICENCA_DEBIAN DIREITOS)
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
# The programs' file names, which get mode 0755 in the packages (every other
# file 0644): none in the page's zip.
set(CPACK_PROGRAMAS_DO_PACOTE "")
if(NOT EMSCRIPTEN)
  list(TRANSFORM PROGRAMAS APPEND "${CMAKE_EXECUTABLE_SUFFIX}" OUTPUT_VARIABLE CPACK_PROGRAMAS_DO_PACOTE)
endif()
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/antes_de_empacotar.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/depois_de_empacotar.cmake")
# Which writes each package again (cmake/normaliza_pacote.py).
find_package(Python3 QUIET COMPONENTS Interpreter)
set(CPACK_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/epoca_do_pacote.cmake")

# Packages: cpack in a Windows build makes the .zip, in a Linux build the
# .tar.gz and the .deb.
set(CPACK_PACKAGE_VENDOR "Programas")
set(CPACK_PACKAGE_CONTACT "Equipe dos Programas <equipe@programas.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Pequenos programas de console sobre registros, funções e arquivos de texto")
# The extended description: each program with its resumo (programa.json),
# in lines of at most 72 bytes, short enough for Debian's tools.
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
quebra_linhas("${texto}" 72 CPACK_PACKAGE_DESCRIPTION)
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
