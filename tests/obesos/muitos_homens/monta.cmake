# 3,000,000 records, half of them men: some 18 MB of men's lines, more than
# obesos keeps in memory, so most of homens.txt passes through its
# temporary file.
set(pares 1500000)
math(EXPR registros "${pares} * 2")
string(REPEAT "M 10 1.40 60.0\nF 8 1.30 40\n" ${pares} registro)
file(WRITE "${CASO}/antes/pesquisa.txt" "${registros}\n${registro}")
file(WRITE "${CASO}/depois/pesquisa.txt" "${registros}\n${registro}")
string(REPEAT "M 10 1.4 60\n" ${pares} homem)
file(WRITE "${CASO}/depois/homens.txt" "${pares}\n${homem}")
