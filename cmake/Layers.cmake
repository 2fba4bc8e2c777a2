# tarvosil_headers(<target> <folder> [PRIVATE])
#
# Makes the headers of <folder> (a folder of the source tree, such as "data"
# or "tests/support") reachable as "<folder>/Name.h" from <target> and, unless
# PRIVATE, from every target that links it, and from nothing else. Each folder
# gets an include root of its own in the build tree, so a file that includes a
# header of a library it does not link fails to compile: the layering is
# checked by the build, not by habit.
#
# The root holds, for each header of the folder, a one-line header that
# includes the real one by its full path. Plain files work on every system and
# file system; a symbolic link to the folder would not on Windows, which lets
# only administrators and developer mode make one. The header list is a
# CONFIGURE_DEPENDS glob, so a header added to or removed from the folder
# reaches its root on the next build.
function(tarvosil_headers target folder)
    cmake_parse_arguments(ARG "PRIVATE" "" "" ${ARGN})
    string(MAKE_C_IDENTIFIER "${folder}" root_name)
    set(root ${CMAKE_BINARY_DIR}/include/${root_name})
    # Several targets may share a folder's root; it is written once a run.
    get_property(written GLOBAL PROPERTY TARVOSIL_HEADER_ROOTS)
    if(NOT root_name IN_LIST written)
        _tarvosil_write_header_root(${folder} ${root}/${folder})
        set_property(GLOBAL APPEND PROPERTY TARVOSIL_HEADER_ROOTS ${root_name})
    endif()
    if(ARG_PRIVATE)
        target_include_directories(${target} PRIVATE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

# Writes <forwarders>/Name.h for each <folder>/Name.h of the source tree, and
# removes those whose header is gone. file(CONFIGURE) rewrites a file only
# when its text changes, so a configure run rebuilds nothing by itself.
function(_tarvosil_write_header_root folder forwarders)
    set(source ${PROJECT_SOURCE_DIR}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
    foreach(header ${headers})
        file(CONFIGURE OUTPUT ${forwarders}/${header}
            CONTENT "#include \"${source}/${header}\"\n" @ONLY)
    endforeach()
    file(GLOB written RELATIVE ${forwarders} ${forwarders}/*.h)
    foreach(stale ${written})
        if(NOT stale IN_LIST headers)
            file(REMOVE ${forwarders}/${stale})
        endif()
    endforeach()
endfunction()
