# 100,000 records, 13,000 of them men: some 273 KB of men's lines, more
# than obesos keeps in memory before they go to the new homens.txt, after
# room for a count as wide as 100000; the men's count is narrower, so the
# lines are moved back once it is known.
string(REPEAT "M 30 1.23456 123.456\n" 13000 homens)
string(REPEAT "F 30 1 1\n" 87000 mulheres)
file(WRITE "${CASO}/antes/pesquisa.txt" "100000\n${mulheres}${homens}")
file(WRITE "${CASO}/depois/pesquisa.txt" "100000\n${mulheres}${homens}")
string(REPEAT "M 30 1.23456 123.456\n" 13000 linhas)
file(WRITE "${CASO}/depois/homens.txt" "13000\n${linhas}")
