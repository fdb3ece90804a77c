# The one conversion of text to CR LF line ends, as Windows text files have
# them:
#
#   include(crlf.cmake)  then  copia_crlf(<source> <copy>)
#   cmake -DORIGEM=<source> -DCOPIA=<copy> -P crlf.cmake   (/dev/stdout will do)
function(copia_crlf origem copia)
  file(READ "${origem}" texto)
  string(REPLACE "\n" "\r\n" texto "${texto}")
  file(WRITE "${copia}" "${texto}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  copia_crlf("${ORIGEM}" "${COPIA}")
endif()
