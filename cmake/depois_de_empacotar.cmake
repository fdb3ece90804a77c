# Run by cpack once it has packed (CPACK_POST_BUILD_SCRIPTS), on the
# packages made (CPACK_PACKAGE_FILES), before they are copied out.
#
# A .deb is an ar archive whose three members (debian-binary, control.tar.gz,
# data.tar.gz) cpack writes as files of its own and packs with their modes:
# 0600 under umask 077, so that the package's bytes would follow the
# builder's umask. Each member's mode, 8 ASCII bytes at offset 40 of its
# 60-byte header, is made 100644, as under the usual umask; dd (every
# system that makes a .deb has it) writes them in place.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(DD dd REQUIRED)
set(modo "100644  ")
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/modo-ar" "${modo}")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE "${deb}" tamanhoDoDeb)
  set(posicao 8) # after "!<arch>\n"
  while(posicao LESS tamanhoDoDeb)
    file(READ "${deb}" cabecalho OFFSET ${posicao} LIMIT 60)
    string(SUBSTRING "${cabecalho}" 40 8 modoDoMembro)
    string(SUBSTRING "${cabecalho}" 48 10 tamanho)
    string(STRIP "${tamanho}" tamanho)
    if(NOT tamanho MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: um membro sem tamanho na posicao ${posicao}")
    endif()
    if(NOT modoDoMembro STREQUAL modo)
      math(EXPR onde "${posicao} + 40")
      execute_process(COMMAND "${DD}" "of=${deb}" bs=1 "seek=${onde}" count=8 conv=notrunc
        INPUT_FILE "${CPACK_TOPLEVEL_DIRECTORY}/modo-ar" ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
    # Members start at even offsets.
    math(EXPR posicao "${posicao} + 60 + ${tamanho} + ${tamanho} % 2")
  endwhile()
endforeach()
