# What a Windows program of this build loads besides its own code: the Qt of
# the Windows toolchain, and MinGW's C++ runtime from the compiler that built
# it. The installation ships them; the tests find them there under Wine.
include_guard(GLOBAL)

get_filename_component(TARVOSIL_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)

set(TARVOSIL_MINGW_RUNTIME)
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE runtime_file OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_file}" OR NOT EXISTS "${runtime_file}")
        message(FATAL_ERROR "The compiler does not know where ${runtime} is")
    endif()
    get_filename_component(runtime_file "${runtime_file}" ABSOLUTE)
    list(APPEND TARVOSIL_MINGW_RUNTIME "${runtime_file}")
endforeach()
