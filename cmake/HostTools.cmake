# The build runs two programs of its own: the gazetteer generator
# (mkgazetteer) and the picture decoder (tarvosil_embedpictures). A build for
# another system, such as the Windows build made on Linux, cannot run what it
# compiles, so it takes them from a native build of the same sources:
# TARVOSIL_HOST_TOOLS_DIR names that build's bin folder.
include_guard(GLOBAL)

if(CMAKE_CROSSCOMPILING)
    set(TARVOSIL_HOST_TOOLS_DIR "" CACHE PATH
        "bin folder of a native build whose mkgazetteer and tarvosil_embedpictures this cross build runs")
    if(NOT IS_DIRECTORY "${TARVOSIL_HOST_TOOLS_DIR}")
        message(FATAL_ERROR "A cross build needs TARVOSIL_HOST_TOOLS_DIR: the bin folder of a native "
            "build of these sources (the preset host-tools makes one).")
    endif()
endif()

# tarvosil_host_tool(<name>): in a cross build, <name> is the native build's
# program of that name; in a native build the target itself is built here.
function(tarvosil_host_tool name)
    set(location ${TARVOSIL_HOST_TOOLS_DIR}/${name}${CMAKE_HOST_EXECUTABLE_SUFFIX})
    if(NOT EXISTS ${location})
        message(FATAL_ERROR "The native build has no ${location}: build its target ${name} first.")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${location})
endfunction()
