# A case left out of this platform: it says why and ends with status 1,
# which its test takes as skipped (SKIP_RETURN_CODE). What a case prints
# never decides a skip.
#
#   cmake -DNOTA=<reason> [-DRESUMO=<file> -DRESUMO_NOME=<test>] -P ignora.cmake
if(DEFINED RESUMO)
  file(WRITE "${RESUMO}" "pulado ${RESUMO_NOME}: ${NOTA}\n")
endif()
message(FATAL_ERROR "caso ignorado nesta plataforma: ${NOTA}")
