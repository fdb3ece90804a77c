# The page's tests, for the web build (included by tests/CMakeLists.txt
# once every case is added): one headless Chromium for the whole run, a
# fixture's setup starting it and its cleanup ending it, to which every case
# and the student's tests connect; then the student's tests, one test a
# theme (web/testes/estudante/<theme>.mjs).
set(testesWeb "${PROJECT_SOURCE_DIR}/web/testes")

get_property(casosWeb DIRECTORY PROPERTY TESTS)

# The student's tests: the samples typed, uploaded and downloaded, over
# http and as a file, and the page's own controls.
file(GLOB temas CONFIGURE_DEPENDS "${testesWeb}/estudante/*.mjs")
foreach(tema IN LISTS temas)
  get_filename_component(nome "${tema}" NAME_WE)
  add_test(NAME "pagina.estudante.${nome}"
    COMMAND "${NODE}" "${tema}" "${CMAKE_BINARY_DIR}")
  # Begun first: each takes as long as many cases.
  set_tests_properties("pagina.estudante.${nome}" PROPERTIES TIMEOUT 600 COST 1000)
  list(APPEND casosWeb "pagina.estudante.${nome}")
endforeach()

# The page's near-miss rule against the console's, over the suite's cases
# of a missing input: node alone, no browser.
add_test(NAME pagina.nomes COMMAND "${NODE}" "${testesWeb}/nomes.mjs")

# The working folder: storage refused or full, two tabs, closing while
# saving, Apagar, names.
add_test(NAME pagina.pasta
  COMMAND "${NODE}" "${testesWeb}/pasta.mjs" "${CMAKE_BINARY_DIR}")
set_tests_properties(pagina.pasta PROPERTIES TIMEOUT 600 COST 1000)
list(APPEND casosWeb pagina.pasta)

# axe over the page in the states a student meets.
add_test(NAME pagina.acessibilidade
  COMMAND "${NODE}" "${testesWeb}/acessibilidade.mjs" "${CMAKE_BINARY_DIR}")
set_tests_properties(pagina.acessibilidade PROPERTIES TIMEOUT 600 COST 1000)
list(APPEND casosWeb pagina.acessibilidade)

# The terminal and the controls around it: the screen is what the program
# got; the page offline, installable, with its icon; and where things land
# on a phone's and a Chromebook's screen.
foreach(nome IN ITEMS terminal offline tela)
  add_test(NAME "pagina.${nome}"
    COMMAND "${NODE}" "${testesWeb}/${nome}.mjs" "${CMAKE_BINARY_DIR}")
  set_tests_properties("pagina.${nome}" PROPERTIES TIMEOUT 600 COST 1000)
  list(APPEND casosWeb "pagina.${nome}")
endforeach()

add_test(NAME pagina.navegador.inicia
  COMMAND "${NODE}" "${testesWeb}/servidor.mjs" inicia "${CMAKE_BINARY_DIR}")
add_test(NAME pagina.navegador.encerra
  COMMAND "${NODE}" "${testesWeb}/servidor.mjs" encerra "${CMAKE_BINARY_DIR}")
set_tests_properties(pagina.navegador.inicia PROPERTIES FIXTURES_SETUP navegador TIMEOUT 120)
set_tests_properties(pagina.navegador.encerra PROPERTIES FIXTURES_CLEANUP navegador TIMEOUT 120)
set_property(TEST ${casosWeb} APPEND PROPERTY FIXTURES_REQUIRED navegador)
