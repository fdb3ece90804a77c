# Run by cpack before it packs (CPACK_PRE_BUILD_SCRIPTS): the .tar.gz has the
# guide at its top, where a student who unpacks it looks first; the .deb
# keeps it in its documentation folder only.
if(CPACK_GENERATOR STREQUAL "TGZ")
  file(COPY_FILE "${CPACK_GUIA}" "${CPACK_TEMPORARY_DIRECTORY}/LEIAME.txt")
endif()
