# The sample file of examples/, so that it never goes stale.
file(MAKE_DIRECTORY "${CASO}/antes" "${CASO}/depois")
file(COPY_FILE "${PROJETO}/examples/dados.txt" "${CASO}/antes/dados.txt")
file(COPY_FILE "${PROJETO}/examples/dados.txt" "${CASO}/depois/dados.txt")
