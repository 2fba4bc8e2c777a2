# A build that ships gives the same bytes wherever it is made: the source
# and build folders are written into nothing it builds (debug information
# and __FILE__ see them as "." and "build"). The times of the files packed
# come from SOURCE_DATE_EPOCH (packaging/CPackPerGenerator.cmake).
include_guard(GLOBAL)

option(TARVOSIL_REPRODUCIBLE "Keep build folders out of what is built (builds that ship, and their tests)" OFF)
if(TARVOSIL_REPRODUCIBLE)
    # GCC and clang try the last prefix given first: the build folder may
    # lie inside the sources.
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()
