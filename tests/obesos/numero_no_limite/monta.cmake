# A weight of 131,072 characters, the longest number read: taken whole,
# though it is half a block of the survey.
file(MAKE_DIRECTORY "${CASO}/antes" "${CASO}/depois")
string(REPEAT "0" 131070 zeros)
set(pesquisa "2\nM 30 1.5 ${zeros}60\nF 10 1 30\n")
file(WRITE "${CASO}/antes/pesquisa.txt" "${pesquisa}")
file(WRITE "${CASO}/depois/pesquisa.txt" "${pesquisa}")
file(WRITE "${CASO}/depois/homens.txt" "1\nM 30 1.5 60\n")
