# A weight of 131,073 characters, one more than the longest number read: the
# record is refused rather than the block grown, and homens.txt is untouched.
file(MAKE_DIRECTORY "${CASO}/antes" "${CASO}/depois")
string(REPEAT "0" 131071 zeros)
set(pesquisa "2\nF 10 1 30\nM 30 1.5 ${zeros}60\n")
foreach(pasta antes depois)
  file(WRITE "${CASO}/${pasta}/pesquisa.txt" "${pesquisa}")
  file(WRITE "${CASO}/${pasta}/homens.txt" "1\nM 40 1.7 70\n")
endforeach()
