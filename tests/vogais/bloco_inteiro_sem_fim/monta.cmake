# A file of one line that fills a block of 128 KiB exactly, without its
# end: the line is ended, and two empty lines follow.
string(REPEAT "ai" 65536 ai)
string(REPEAT "**" 65536 mai)
file(WRITE "${CASO}/antes/dados.txt" "${ai}")
file(WRITE "${CASO}/depois/dados.txt" "${ai}")
file(WRITE "${CASO}/depois/sem_vogal.txt" "${mai}\n\n\n")
