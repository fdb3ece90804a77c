# A salary of 131,073 characters, one more than the longest number read:
# refused where it was typed, and RH.txt is not created.
string(REPEAT "0" 131070 zeros)
file(WRITE "${CASO}/entrada" "Ana\n01/02/1980\n44 2.${zeros}5\n")
