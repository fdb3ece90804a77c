# An integer of 131,072 characters, the longest number read: taken whole.
string(REPEAT "0" 131071 zeros)
file(WRITE "${CASO}/entrada" "${zeros}1 2 3 4\n")
file(COPY_FILE "${PROJETO}/tests/racionais/amostra/saida" "${CASO}/saida")
