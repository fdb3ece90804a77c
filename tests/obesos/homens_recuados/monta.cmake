# 100,000 records, 13,000 of them men, last: some 273 KB of men's lines,
# more than obesos keeps in memory before they go to the new homens.txt; the
# men's count is narrower than 100000, and so is the room left for it, as
# wide as the records left allow.
string(REPEAT "M 30 1.23456 123.456\n" 13000 homens)
string(REPEAT "F 30 1 1\n" 87000 mulheres)
file(WRITE "${CASO}/antes/pesquisa.txt" "100000\n${mulheres}${homens}")
file(WRITE "${CASO}/depois/pesquisa.txt" "100000\n${mulheres}${homens}")
string(REPEAT "M 30 1.23456 123.456\n" 13000 linhas)
file(WRITE "${CASO}/depois/homens.txt" "13000\n${linhas}")
