# An x of 131,072 characters, the longest number read: taken whole.
string(REPEAT "0" 131071 zeros)
file(WRITE "${CASO}/entrada" "${zeros}4 0.01\n")
