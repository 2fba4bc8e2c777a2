# cmake -DSOURCE_DIR=<folder> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
#
# The sources keep the house format (.clang-format): a difference fails. The
# files are found without git, so that an unpacked release tarball checks the
# same files as a clone; build folders are skipped as .gitignore skips them.
# The build folders are left out before they are walked: a Windows build's
# Wine prefix alone holds tens of thousands of files.
file(GLOB top RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
list(FILTER top EXCLUDE REGEX "^(build.*|\\..*|dist.*)$")
set(sources)
foreach(entry ${top})
    if(IS_DIRECTORY ${SOURCE_DIR}/${entry})
        file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
            ${SOURCE_DIR}/${entry}/*.cpp ${SOURCE_DIR}/${entry}/*.h)
        list(APPEND sources ${found})
    elseif(entry MATCHES "\\.(cpp|h)$")
        list(APPEND sources ${entry})
    endif()
endforeach()
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The files above differ from the house format: run clang-format -i on them")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep the house format")
