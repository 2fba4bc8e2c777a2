# cmake -DSOURCE_DIR=<folder> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
#
# The sources keep the house format (.clang-format): a difference fails. The
# files are found without git, so that an unpacked release tarball checks the
# same files as a clone; build folders are skipped as .gitignore skips them.
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^(build[^/]*|\\.git|\\.cache|dist)/")
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The files above differ from the house format: run clang-format -i on them")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep the house format")
