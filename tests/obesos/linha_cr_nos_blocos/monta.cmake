# Line ends of every kind across the edges of the blocks a survey is read
# in, whatever their size: at every power-of-two edge from 4 KiB to 4 MiB
# sits a CR LF cut in two (one line end) or a lone CR just before it; then a
# wrong record that begins on one line and goes wrong three lines further
# on. Records end in CR, LF and CR LF by turns.
set(unidade "F 10 1 50\rF 10 1 50\nF 10 1 50\r\n")
set(texto "1000000\n")
string(LENGTH "${texto}" tam)
set(borda 4096)
set(cortado 1)
while(borda LESS_EQUAL 4194304)
  math(EXPR falta "${borda} - 1 - ${tam}")
  math(EXPR n "${falta} / 31")
  math(EXPR brancos "${falta} - ${n} * 31")
  string(REPEAT "${unidade}" ${n} parte)
  string(REPEAT " " ${brancos} espaco)
  if(cortado)
    string(APPEND texto "${parte}${espaco}\r\n")
    set(cortado 0)
  else()
    string(APPEND texto "${parte}${espaco}\rF 10 1 50\n")
    set(cortado 1)
  endif()
  string(LENGTH "${texto}" tam)
  math(EXPR borda "${borda} * 2")
endwhile()
string(APPEND texto "M\r10\r\n1.4\n60kg\n")
file(WRITE "${CASO}/antes/pesquisa.txt" "${texto}")
file(WRITE "${CASO}/depois/pesquisa.txt" "${texto}")
