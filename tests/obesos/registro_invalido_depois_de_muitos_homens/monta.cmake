# 100,000 men, some 1.2 MB of lines already in the new homens.txt, then a
# wrong record: the new file goes, and homens.txt stays as it was.
string(REPEAT "M 30 1.5 60\n" 100000 homens)
file(WRITE "${CASO}/antes/pesquisa.txt" "100001\n${homens}F x 1 1\n")
file(WRITE "${CASO}/depois/pesquisa.txt" "100001\n${homens}F x 1 1\n")
file(WRITE "${CASO}/antes/homens.txt" "1\nM 40 1.7 70\n")
file(WRITE "${CASO}/depois/homens.txt" "1\nM 40 1.7 70\n")
