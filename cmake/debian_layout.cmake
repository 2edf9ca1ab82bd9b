# Run by CPack on its staging tree before the package is made: the program
# moves to games/ and the manual page is compressed (gzip -9n: no name or
# time stamp, so the same page gives the same bytes).
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(program "${usr}/${CPACK_QUARTOK_PROGRAM}")
set(page "${usr}/${CPACK_QUARTOK_MANUAL_PAGE}")
foreach(file IN ITEMS "${program}" "${page}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "not in the staging tree: ${file}")
  endif()
endforeach()

if(NOT program STREQUAL "${usr}/games/quartok")
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${program}" "${usr}/games/quartok")
  # The program's old directory goes too if nothing else was installed there.
  get_filename_component(bin "${program}" DIRECTORY)
  file(GLOB left "${bin}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${bin}")
  endif()
endif()
execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
