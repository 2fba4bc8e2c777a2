# Where a Windows program of this build finds what it loads besides its own
# code: the Qt of the Windows toolchain, and the MinGW runtime in the
# compiler's own library folders. The installation copies from there what
# the program imports; the tests under Wine load it from there.
include_guard(GLOBAL)

get_filename_component(TARVOSIL_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-search-dirs
    OUTPUT_VARIABLE search_dirs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "(^|\n)libraries: =([^\n]*)" _ "${search_dirs}")
string(REPLACE ":" ";" compiler_dirs "${CMAKE_MATCH_2}")
set(TARVOSIL_WINDOWS_DLL_DIRS ${TARVOSIL_QT_PREFIX}/bin)
foreach(dir ${compiler_dirs})
    get_filename_component(dir "${dir}" ABSOLUTE)
    if(IS_DIRECTORY "${dir}")
        list(APPEND TARVOSIL_WINDOWS_DLL_DIRS "${dir}")
    endif()
endforeach()
list(REMOVE_DUPLICATES TARVOSIL_WINDOWS_DLL_DIRS)
