# 200,000 records: in the first half one man in eight, whose lines pass
# 256 KiB near its end, so the room left for the count is as wide as
# 25000, the men's share so far; in the second half only men, so the count
# (112500) is wider, and the lines are moved on once it is known.
string(REPEAT "F 30 1 1\n" 7 mulheres)
string(REPEAT "M 30 1.23456 123.456\n${mulheres}" 12500 mistos)
string(REPEAT "M 30 1.23456 123.456\n" 100000 homens)
string(REPEAT "M 30 1.23456 123.456\n" 112500 linhas)
file(WRITE "${CASO}/antes/pesquisa.txt" "200000\n${mistos}${homens}")
file(WRITE "${CASO}/depois/pesquisa.txt" "200000\n${mistos}${homens}")
file(WRITE "${CASO}/depois/homens.txt" "112500\n${linhas}")
