# An x of 131,073 characters, one more than the longest number read: refused
# where it was typed, rather than held whole.
string(REPEAT "0" 131072 zeros)
file(WRITE "${CASO}/entrada" "${zeros}4 0.01\n")
