# The third line's end the last byte of the first block of 128 KiB, and a
# fourth line after it, in the next block, not copied.
string(REPEAT "c" 131067 c)
file(WRITE "${CASO}/antes/dados.txt" "u\no\n${c}\nquarta\n")
file(WRITE "${CASO}/depois/dados.txt" "u\no\n${c}\nquarta\n")
file(WRITE "${CASO}/depois/sem_vogal.txt" "*\n*\n${c}\n")
