# 100,000 records, the first 20,000 of them men: their lines pass 256 KiB,
# and go to the new homens.txt, while every record read so far is a man's,
# so the room left for the count is as wide as 100000; the men's count is
# narrower, so the lines are moved back once it is known.
string(REPEAT "M 30 1.23456 123.456\n" 20000 homens)
string(REPEAT "F 30 1 1\n" 80000 mulheres)
file(WRITE "${CASO}/antes/pesquisa.txt" "100000\n${homens}${mulheres}")
file(WRITE "${CASO}/depois/pesquisa.txt" "100000\n${homens}${mulheres}")
file(WRITE "${CASO}/depois/homens.txt" "20000\n${homens}")
