# Run by CPack on its staging tree before the package is made: the program
# moves to games/ and the manual page is compressed (gzip -9n: no name or
# time stamp, so the same page gives the same bytes).
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/bin/quartok")
  message(FATAL_ERROR "no program at ${usr}/bin/quartok")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/quartok" "${usr}/games/quartok")
file(GLOB left "${usr}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/bin")
endif()
execute_process(COMMAND gzip -9nf "${usr}/share/man/man6/quartok.6" COMMAND_ERROR_IS_FATAL ANY)
