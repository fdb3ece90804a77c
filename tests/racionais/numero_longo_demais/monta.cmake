# An integer of 131,073 characters, one more than the longest number read:
# refused where it was typed, rather than held whole.
string(REPEAT "0" 131072 zeros)
file(WRITE "${CASO}/entrada" "1 ${zeros}2 3 4\n")
