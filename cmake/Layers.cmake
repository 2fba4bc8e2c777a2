# tarvosil_headers(<target> <folder> [PRIVATE])
#
# Makes the headers of <folder> (a folder of the source tree, such as "data"
# or "tests/support") reachable as "<folder>/Name.h" from <target> and, unless
# PRIVATE, from every target that links it, and from nothing else. Each folder
# gets an include root of its own in the build tree, holding one link to the
# folder, so a file that includes a header of a library it does not link
# fails to compile: the layering is checked by the build, not by habit.
function(tarvosil_headers target folder)
    cmake_parse_arguments(ARG "PRIVATE" "" "" ${ARGN})
    string(MAKE_C_IDENTIFIER "${folder}" root_name)
    set(root ${CMAKE_BINARY_DIR}/include/${root_name})
    set(link ${root}/${folder})
    if(NOT EXISTS ${link})
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endif()
    if(ARG_PRIVATE)
        target_include_directories(${target} PRIVATE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
