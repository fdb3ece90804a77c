# The sample file of examples/, so that it never goes stale.
file(MAKE_DIRECTORY "${CASO}/antes" "${CASO}/depois")
file(COPY_FILE "${PROJETO}/examples/pesquisa.txt" "${CASO}/antes/pesquisa.txt")
file(COPY_FILE "${PROJETO}/examples/pesquisa.txt" "${CASO}/depois/pesquisa.txt")
