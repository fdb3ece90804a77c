# Lines copied a block of 128 KiB at a time: the first line's end the first
# block's last byte, the second line the whole second block, its end the
# third block's first byte, and the third line without its end.
string(REPEAT "a" 131071 a)
string(REPEAT "e" 131072 e)
string(REPEAT "*" 131071 ma)
string(REPEAT "*" 131072 me)
file(WRITE "${CASO}/antes/dados.txt" "${a}\n${e}\nxyz")
file(WRITE "${CASO}/depois/dados.txt" "${a}\n${e}\nxyz")
file(WRITE "${CASO}/depois/sem_vogal.txt" "${ma}\n${me}\nxyz\n")
