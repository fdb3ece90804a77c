# The Linux programs built with Debian's hardening flags, as dpkg-buildflags
# gives them with every hardening feature on (fortified functions, stack
# protector, read-only relocations bound at start...), so that the packaged
# programs are what Debian's own would be. Their optimisation and debugging
# options stay the build type's. Included by cmake/pacotes.cmake, after the
# programs are defined.
option(ENDURECER "Build with Debian's hardening flags (dpkg-buildflags), where it is found" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ENDURECER OR NOT DPKG_BUILDFLAGS)
  return()
endif()

function(bandeiras tipo saida)
  # Run in the source folder: its -ffile-prefix-map then names the source
  # as ".", whatever folder it was checked out in.
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      "${DPKG_BUILDFLAGS}" --get ${tipo}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE texto RESULT_VARIABLE falhou OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(falhou)
    set(texto "")
  endif()
  separate_arguments(lista UNIX_COMMAND "${texto}")
  list(FILTER lista EXCLUDE REGEX "^-(g|O)")
  set(${saida} ${lista} PARENT_SCOPE)
endfunction()

bandeiras(CPPFLAGS preprocessador)
bandeiras(CXXFLAGS compilador)
bandeiras(LDFLAGS ligador)
# _FORTIFY_SOURCE needs an optimised build (a Debug build warns of it).
list(TRANSFORM preprocessador REPLACE "^(-D_FORTIFY_SOURCE.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
foreach(programa IN LISTS PROGRAMAS)
  target_compile_options(${programa} PRIVATE ${preprocessador} ${compilador})
  target_link_options(${programa} PRIVATE ${ligador})
endforeach()
