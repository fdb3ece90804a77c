# A coordinate of 131,073 characters, one more than the longest number
# read: refused where it was typed, and pontos.txt is not created.
string(REPEAT "0" 131072 zeros)
file(WRITE "${CASO}/entrada" "0\n${zeros}1\n3\n4\n")
