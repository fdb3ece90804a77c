# The sample session of examples/, so that it never goes stale.
file(COPY_FILE "${PROJETO}/examples/raiz.txt" "${CASO}/entrada")
