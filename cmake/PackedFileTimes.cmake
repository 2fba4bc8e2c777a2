# Run by CPack after it has installed into its staging folder and before it
# packs (CPACK_PRE_BUILD_SCRIPTS): every file and folder takes the time that
# SOURCE_DATE_EPOCH names, when it is set, so that the same sources give a
# package with the same bytes. Without it the times are the build's.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" "${CPACK_TEMPORARY_DIRECTORY}" ${entries}
    COMMAND_ERROR_IS_FATAL ANY)
