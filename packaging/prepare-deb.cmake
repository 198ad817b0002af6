# Run by CPack once the files are staged and stripped, before the package is made:
# brings them to what Debian expects of a package's files.
#  - manual pages and the changelog compressed with gzip -9n (no name or time stamp);
#  - programs without the compiler's .comment and .note sections, as dh_strip leaves them.
file(GLOB_RECURSE docs
  "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/*"
  "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/*/changelog")
foreach(file IN LISTS docs)
  if(NOT file MATCHES "\\.gz$" AND NOT IS_DIRECTORY "${file}")
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot compress ${file}")
    endif()
  endif()
endforeach()

file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
find_program(KELVARA_OBJCOPY objcopy)
if(KELVARA_OBJCOPY)
  foreach(file IN LISTS programs)
    execute_process(COMMAND "${KELVARA_OBJCOPY}" --remove-section=.comment --remove-section=.note "${file}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot tidy ${file}")
    endif()
  endforeach()
endif()
