# A survey of some 4 MiB read across the edges of its blocks, whatever their
# size: at the first edge of every power-of-two block from 4 KiB to 4 MiB
# sits a number cut at its first, middle or last character, a CR LF cut in
# two, or a number of 3,000 characters; beyond the first edge (where a
# reader's edges drift with what it carries over) records of many lengths,
# blanks and line ends put every kind of character at some edge. Every man
# is M 30 1.5 60 and every child 1 m tall, typed in many forms, so the report
# is known.

# Pseudo-random choices, the same on every run.
set(semente 20261223)
macro(sorteia n saida)
  math(EXPR semente "(${semente} * 1103515245 + 12345) % 2147483648")
  math(EXPR ${saida} "(${semente} / 65536) % ${n}")
endmacro()
macro(escolhe lista saida)
  list(LENGTH ${lista} _n)
  sorteia(${_n} _i)
  list(GET ${lista} ${_i} ${saida})
endmacro()

set(idadesHomem 30 030 +30 0000030)
set(alturasHomem 1.5 "1,5" 1.50 15e-1 0.15E1 1.5000000000000000000000
    1.50000000000000000000000 000001.5 +1.5 "1,500000")
set(pesosHomem 60 60.0 6e1 "60," 0060 +60 60.00000000000000000000000000 6.0E+1 "60,000")
set(idadesCrianca 10 010 +10 12 0 -1)
set(alturasCrianca 1 1.0 1e0 "1,00" 01 "1." 0.1e1)
set(pesosObesa 30 3e1 30.0 "30,000" 0030 300e-1)
set(pesosMagra 29 2.9e1 29.0 "29,99" 18.5)
set(brancos " " "  " "\t" " \t ")
set(fins "\n" "\r\n" "\n\n" " " "\r\n\r\n")

set(homens 0)
set(obesas 0)
set(registros 0)

# One record of a random kind; conta() adds it to the counts once it is in.
macro(registro saida)
  set(eHomem 0)
  set(eObesa 0)
  escolhe(brancos b1)
  escolhe(brancos b2)
  escolhe(brancos b3)
  escolhe(fins fim)
  sorteia(5 tipo)
  if(tipo LESS 2)
    escolhe(idadesHomem idade)
    escolhe(alturasHomem altura)
    escolhe(pesosHomem peso)
    set(${saida} "M${b1}${idade}${b2}${altura}${b3}${peso}${fim}")
    set(eHomem 1)
  elseif(tipo EQUAL 2)
    escolhe(idadesCrianca idade)
    escolhe(alturasCrianca altura)
    escolhe(pesosObesa peso)
    set(${saida} "F${b1}${idade}${b2}${altura}${b3}${peso}${fim}")
    set(eObesa 1)
  elseif(tipo EQUAL 3)
    escolhe(idadesCrianca idade)
    escolhe(alturasCrianca altura)
    escolhe(pesosMagra peso)
    set(${saida} "m${b1}${idade}${b2}${altura}${b3}${peso}${fim}")
  else()
    set(${saida} "F 40 1.6 55${fim}")
  endif()
endmacro()
macro(conta)
  math(EXPR homens "${homens} + ${eHomem}")
  math(EXPR obesas "${obesas} + ${eObesa}")
  math(EXPR registros "${registros} + 1")
endmacro()

# The records of each first edge, and the character of each that falls on
# the edge: its index in the record.
# Long numbers: longer than half of the smallest block, and as long as any
# block of 4 KiB holds.
string(REPEAT "0" 3000 zeros)
set(marcos
  "M 30 1.5 60\r\n|12"             # the CR last before the edge, the LF first after
  "M 30 1.5 60\n|5"                # the edge before the first digit of 1.5
  "M 30 1.5 60\n|7"                # the edge after the point of 1.5
  "M 30 1.5 60\n|10"               # the edge inside 60
  "M 30 1.5 6e1\n|10"              # the edge before the exponent
  "M 30 1.5 60.${zeros}\n|1005"    # the edge inside a number of 3,003 characters
  "M 30 1.5 60\n|11"               # the edge after the last digit of a record
  "M 30 0${zeros}1.5 60\n|2500"    # the edge inside a number of 3,004 characters
  "M 30 1.5 60\r\n|11"             # the edge after the last digit, before a CR
  "M 30 1.5 6,e1\n|11"             # the edge after a comma
  "M 30 1.5 60\n|3")               # the edge inside the age

# The records go to a file of their own: the count, written once it is
# known, goes first, with leading zeros to a fixed width (counted in pos) so
# that the records keep their places. CMake's own file reads would turn the
# CR LF line ends into LF.
set(texto "")
set(pos 11)   # bytes written before texto
file(MAKE_DIRECTORY "${CASO}/antes" "${CASO}/depois")
set(corpo "${CASO}/registros")
file(WRITE "${corpo}" "")
macro(despeja)
  file(APPEND "${corpo}" "${texto}")
  string(LENGTH "${texto}" _n)
  math(EXPR pos "${pos} + ${_n}")
  set(texto "")
endmacro()

# A chunk of varied records for the bulk of the survey.
set(bloco "")
foreach(i RANGE 1999)
  registro(r)
  conta()
  string(APPEND bloco "${r}")
endforeach()
set(homensBloco ${homens})
set(obesasBloco ${obesas})
set(registrosBloco ${registros})
set(homens 0)
set(obesas 0)
set(registros 0)
string(LENGTH "${bloco}" tamBloco)

set(k 0)
foreach(expoente RANGE 12 22)
  math(EXPR borda "1 << ${expoente}")
  list(GET marcos ${k} marco)
  math(EXPR k "${k} + 1")
  string(FIND "${marco}" "|" barra REVERSE)
  string(SUBSTRING "${marco}" 0 ${barra} alvo)
  math(EXPR barra "${barra} + 1")
  string(SUBSTRING "${marco}" ${barra} -1 indice)
  # Up to the edge: whole chunks while they fit, then single records.
  math(EXPR limite "${borda} - ${indice} - 300")
  despeja()
  while(1)
    math(EXPR apos "${pos} + ${tamBloco}")
    if(apos GREATER limite)
      break()
    endif()
    file(APPEND "${corpo}" "${bloco}")
    set(pos ${apos})
    math(EXPR homens "${homens} + ${homensBloco}")
    math(EXPR obesas "${obesas} + ${obesasBloco}")
    math(EXPR registros "${registros} + ${registrosBloco}")
  endwhile()
  while(1)
    registro(r)
    string(LENGTH "${r}" n)
    math(EXPR apos "${pos} + ${n}")
    if(apos GREATER limite)
      break()
    endif()
    file(APPEND "${corpo}" "${r}")
    conta()
    set(pos ${apos})
  endwhile()
  # Blanks bring the edge's character of the record just onto the edge.
  math(EXPR brancosAntes "${borda} - ${indice} - ${pos}")
  string(REPEAT " " ${brancosAntes} texto)
  string(APPEND texto "${alvo}")
  math(EXPR homens "${homens} + 1")
  math(EXPR registros "${registros} + 1")
  despeja()
endforeach()
# Some more beyond the last edge.
file(APPEND "${corpo}" "${bloco}")
math(EXPR homens "${homens} + ${homensBloco}")
math(EXPR obesas "${obesas} + ${obesasBloco}")
math(EXPR registros "${registros} + ${registrosBloco}")

string(LENGTH "000000000${registros}" n)
math(EXPR n "${n} - 10")
string(SUBSTRING "000000000${registros}" ${n} 10 quantidade)
file(WRITE "${CASO}/quantidade" "${quantidade}\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${CASO}/quantidade" "${corpo}"
  OUTPUT_FILE "${CASO}/antes/pesquisa.txt" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${CASO}/quantidade" "${corpo}")

file(COPY_FILE "${CASO}/antes/pesquisa.txt" "${CASO}/depois/pesquisa.txt")
string(REPEAT "M 30 1.5 60\n" ${homens} linhas)
file(WRITE "${CASO}/depois/homens.txt" "${homens}\n${linhas}")
file(WRITE "${CASO}/saida" "O numero de criancas obesas e: ${obesas}\n")
