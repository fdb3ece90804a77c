# Run by cpack once it has packed (CPACK_POST_BUILD_SCRIPTS), on the
# packages made (CPACK_PACKAGE_FILES), before they are copied out.
#
# cpack's archives follow the builder: the .tar.gz and the zips record the
# user and group who built (a non-root build's files unpack as root's to
# that uid) and list each folder in the file system's own order, a zip's
# dates are in the builder's time zone, the .deb's Installed-Size adds up
# the folders' sizes on disk (another on tmpfs than on ext4) and its ar
# members have the modes of cpack's own files (0600 under umask 077). CMake
# 3.25 has no setting for any of these, so each package is written again
# by cmake/normaliza_pacote.py (python3, which Debian has and emscripten
# needs): sorted by name, owned by 0/0, dated as cpack dated it.
if(NOT CPACK_PACKAGE_FILES)
  return()
endif()
if(NOT CPACK_PYTHON)
  if(CMAKE_HOST_WIN32)
    # A build on Windows itself: its zip as cpack made it.
    message(WARNING "python3 nao encontrado: ${CPACK_PACKAGE_FILES} como o cpack o fez, "
      "com a ordem e o dono desta maquina")
    return()
  endif()
  message(FATAL_ERROR "python3 nao encontrado: e preciso para os pacotes serem os mesmos "
    "bytes em qualquer maquina (cmake/normaliza_pacote.py)")
endif()
foreach(pacote IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND "${CPACK_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/normaliza_pacote.py" "${pacote}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
