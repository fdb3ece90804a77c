# A wrong field far beyond the first block of 256 KiB (40,000 records of 10
# bytes, some split over lines, some with CR LF): its line is counted over
# every block read before it.
string(REPEAT "F 10 1 50\n" 10000 dez)
string(REPEAT "F 10\n1\n50\n" 5000 partidos)
string(REPEAT "F 10 1 50\r\n" 5000 crlf)
set(texto "40002\n${dez}${partidos}${dez}${crlf}${dez}M 10 1.4 60kg\nF 10 1 50\n")
file(WRITE "${CASO}/antes/pesquisa.txt" "${texto}")
file(WRITE "${CASO}/depois/pesquisa.txt" "${texto}")
