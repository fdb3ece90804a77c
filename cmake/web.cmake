# The web page: the programs compiled to WebAssembly by emscripten, and
# the page that runs them, laid out in <build>/pagina/ (index.html at its
# top). Included by the top CMakeLists.txt in an emscripten build:
#
#   emcmake cmake -S . -B build-web && cmake --build build-web

# Debian's emscripten runs its JavaScript tools with the node packages of
# /usr/share/nodejs; a plain shell does not say where they are.
set(lancador "")
if(IS_DIRECTORY /usr/share/nodejs/acorn)
  set(lancador "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs)
endif()

find_program(NODE NAMES node nodejs REQUIRED)
find_program(NPM npm REQUIRED)

# Each program is one module, its glue (.js) and its WebAssembly (.wasm),
# run in a worker by the page (web/monta.mjs lays both out, and for a page
# opened as a file, where nothing can be fetched, both in one script): main
# is called by the page, then exit, so that what atexit and the stream
# buffers hold is written as on a console.
set(ligacaoWeb
  -sMODULARIZE=1 -sEXPORT_NAME=Programa -sENVIRONMENT=worker
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_exit -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=exit
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  # A function called from one place only is kept a function of its own
  # when large: a browser compiles a function better only between two of its
  # calls, and obesos' reading of a record and writing of a man's line
  # (blocos.h, homens.h), called once each, would otherwise become part of
  # main, which is called once.
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=200)
# The dialogues (programa.json) wait for what is typed: their reads of
# standard input are made asynchronous (Asyncify) by web/entrada.js. The
# others read only files, and run faster without it.
set(entradaWeb "${CMAKE_CURRENT_SOURCE_DIR}/web/entrada.js")
foreach(programa IN LISTS PROGRAMAS)
  target_link_options(${programa} PRIVATE ${ligacaoWeb})
  set_property(TARGET ${programa} PROPERTY CXX_LINKER_LAUNCHER ${lancador})
  if(${programa}_dialogo)
    target_link_options(${programa} PRIVATE -sASYNCIFY=1
      -sASYNCIFY_IMPORTS=wasi_snapshot_preview1.fd_read "--js-library=${entradaWeb}")
    set_property(TARGET ${programa} APPEND PROPERTY LINK_DEPENDS "${entradaWeb}")
  endif()
endforeach()

# The page's own packages (the terminal; the browser driver of the tests),
# pinned by web/package-lock.json, installed in the build folder.
set(npmWeb "${CMAKE_BINARY_DIR}/npm")
add_custom_command(
  OUTPUT "${npmWeb}/node_modules/.package-lock.json"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${npmWeb}"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different
    "${CMAKE_CURRENT_SOURCE_DIR}/web/package.json"
    "${CMAKE_CURRENT_SOURCE_DIR}/web/package-lock.json" "${npmWeb}"
  COMMAND "${NPM}" ci --no-audit --no-fund --prefix "${npmWeb}"
  DEPENDS web/package.json web/package-lock.json
  COMMENT "npm ci: the page's packages")

glob_literal("${CMAKE_CURRENT_SOURCE_DIR}" fonteWeb)
file(GLOB arquivosWeb CONFIGURE_DEPENDS "${fonteWeb}/web/*.html" "${fonteWeb}/web/*.css"
  "${fonteWeb}/web/*.js" "${fonteWeb}/web/*.txt" "${fonteWeb}/web/*.svg" "${fonteWeb}/web/*.mjs")
set(programasWeb "")
set(descricoesWeb "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
foreach(programa IN LISTS PROGRAMAS)
  list(APPEND programasWeb "$<TARGET_FILE:${programa}>")
  list(APPEND descricoesWeb "${CMAKE_CURRENT_SOURCE_DIR}/${programa}/programa.json")
endforeach()
set(exemplosWeb "")
foreach(exemplo IN LISTS exemplos)
  list(APPEND exemplosWeb --exemplo "${exemplo}")
endforeach()
set(paginaWeb "${CMAKE_BINARY_DIR}/pagina")
# The lab's facts of each program, for its compile in the page as the
# build's (the version and --help's text).
set(labJson "{\n \"versao\": \"${PROJECT_VERSION}\",\n \"ajuda\": {")
set(virgula "")
foreach(programa IN LISTS PROGRAMAS)
  string(REPLACE "\\" "\\\\" ajuda "${${programa}_ajuda}")
  string(REPLACE "\"" "\\\"" ajuda "${ajuda}")
  string(APPEND labJson "${virgula}\n  \"${programa}\": \"${ajuda}\"")
  set(virgula ",")
endforeach()
string(APPEND labJson "\n }\n}\n")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/laboratorio.json" CONTENT "${labJson}" @ONLY)
file(GLOB arquivosLab CONFIGURE_DEPENDS "${fonteWeb}/web/lab/*")
# The exercise's cases for Conferir, as the tests export them (tests/, which
# makes the page wait for them).
set(exercicioWeb "")
if(NOT DEFINED BUILD_TESTING OR BUILD_TESTING)
  set(exercicioWeb --exercicio "${CMAKE_BINARY_DIR}/tests/exercicio.json")
  list(APPEND arquivosLab "${CMAKE_BINARY_DIR}/tests/exercicio.json")
endif()
add_custom_command(
  OUTPUT "${paginaWeb}/index.html"
  COMMAND "${NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/web/monta.mjs"
    --fonte "${CMAKE_CURRENT_SOURCE_DIR}" --npm "${npmWeb}" --destino "${paginaWeb}"
    --versao "${PROJECT_VERSION}" ${exemplosWeb} ${programasWeb}
  # The guide of every package beside index.html, and the licence that
  # monta.mjs lays there, with CR LF line ends as in the Windows zip: the
  # page's zip is opened in Notepad too.
  COMMAND "${CMAKE_COMMAND}" "-DORIGEM=${CMAKE_BINARY_DIR}/guia/LEIAME.txt"
    "-DCOPIA=${paginaWeb}/LEIAME.txt" -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/crlf.cmake"
  COMMAND "${CMAKE_COMMAND}" "-DORIGEM=${CMAKE_CURRENT_SOURCE_DIR}/LICENSE"
    "-DCOPIA=${paginaWeb}/LICENSE.txt" -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/crlf.cmake"
  # The lab: the editor, the sources, the compiler (web/laboratorio.mjs).
  COMMAND "${NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/web/laboratorio.mjs"
    --fonte "${CMAKE_CURRENT_SOURCE_DIR}" --npm "${npmWeb}" --destino "${paginaWeb}"
    --definicoes "${CMAKE_BINARY_DIR}/laboratorio.json" ${exercicioWeb} ${PROGRAMAS}
  # Last, once every other file is there: the service worker that keeps
  # them all for offline use, its cache named by their hash.
  COMMAND "${NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/web/servico.mjs"
    --fonte "${CMAKE_CURRENT_SOURCE_DIR}" --destino "${paginaWeb}" --versao "${PROJECT_VERSION}"
  DEPENDS ${arquivosWeb} ${arquivosLab} "${CMAKE_BINARY_DIR}/laboratorio.json" ${descricoesWeb} ${exemplos} ${PROGRAMAS} "${npmWeb}/node_modules/.package-lock.json"
    "${CMAKE_BINARY_DIR}/guia/LEIAME.txt" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/crlf.cmake"
  COMMENT "the page, in pagina/")
add_custom_target(pagina ALL DEPENDS "${paginaWeb}/index.html")

# The cases run through the page's own program runner in headless Chromium.
set(CMAKE_CROSSCOMPILING_EMULATOR "${NODE};${CMAKE_CURRENT_SOURCE_DIR}/web/testes/emulador.mjs")

# cpack makes programas-<version>-web.zip: the page's folder, to open from
# a folder or put on any static web space.
install(DIRECTORY "${paginaWeb}/" DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME web)
