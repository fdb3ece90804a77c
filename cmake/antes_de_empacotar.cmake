# Run by cpack before it packs (CPACK_PRE_BUILD_SCRIPTS), on the files laid
# out in CPACK_TEMPORARY_DIRECTORY.
#
# The .tar.gz has the guide and the licence at its top too, where a student
# who unpacks it looks first; the .deb keeps the guide in its documentation
# folder and the licence in its copyright file.
if(CPACK_GENERATOR STREQUAL "TGZ")
  foreach(arquivo IN LISTS CPACK_NO_TOPO)
    get_filename_component(nome "${arquivo}" NAME)
    if(nome STREQUAL "LICENSE")
      set(nome LICENSE.txt)
    endif()
    file(COPY_FILE "${arquivo}" "${CPACK_TEMPORARY_DIRECTORY}/${nome}")
  endforeach()
endif()
