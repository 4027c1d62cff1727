# Run by cpack on the staged files before it packs them: strips the programs as dh_strip does,
# debugging symbols and the .comment and .note sections alike.
foreach(program IN LISTS CPACK_KORDINEL_PROGRAMS)
  file(GLOB staged ${CPACK_TEMPORARY_DIRECTORY}/${program} ${CPACK_TEMPORARY_DIRECTORY}/*/${program})
  if(NOT staged)
    message(FATAL_ERROR "${program} is not among the staged files in ${CPACK_TEMPORARY_DIRECTORY}")
  endif()
  foreach(file IN LISTS staged)
    execute_process(COMMAND ${CPACK_KORDINEL_STRIP} --remove-section=.comment --remove-section=.note ${file}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${file} could not be stripped")
    endif()
  endforeach()
endforeach()
