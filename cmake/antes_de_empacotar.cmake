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

# Every package's files get fixed modes, whatever the umask of whoever
# checked out and built (under 077 the folders would be packed drwx------,
# the samples unreadable to the users who install them, and the bytes
# differ): folders and the programs (the files named in
# CPACK_PROGRAMAS_DO_PACOTE) 0755, every other file 0644.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include("${CMAKE_CURRENT_LIST_DIR}/glob_literal.cmake")
glob_literal("${CPACK_TEMPORARY_DIRECTORY}" pacote)
file(GLOB_RECURSE arquivos LIST_DIRECTORIES false "${pacote}/*")
foreach(arquivo IN LISTS arquivos)
  get_filename_component(nome "${arquivo}" NAME)
  list(FIND CPACK_PROGRAMAS_DO_PACOTE "${nome}" programa)
  if(programa GREATER -1)
    file(CHMOD "${arquivo}" PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
