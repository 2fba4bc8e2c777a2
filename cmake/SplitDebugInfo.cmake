# Included by the installation of each component, after its binaries:
# TARVOSIL_SPLIT_BINARIES (relative to the prefix; every .exe and .dll when
# empty) are reduced, in the component "program", to what runs, with a
# debug link naming <name>.debug; in the component "symbols", to that
# <name>.debug itself. Both are made from the same binary by the same
# objcopy, so the link's checksum matches the file that ships apart.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(binaries ${TARVOSIL_SPLIT_BINARIES})
if(NOT binaries)
    file(GLOB_RECURSE binaries LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*.exe" "${root}/*.dll")
endif()
list(SORT binaries)
foreach(binary ${binaries})
    set(file "${root}/${binary}")
    if(TARVOSIL_SPLIT_KEEP STREQUAL "symbols")
        execute_process(COMMAND ${TARVOSIL_OBJCOPY} --only-keep-debug "${file}" "${file}.debug"
            COMMAND_ERROR_IS_FATAL ANY)
        file(REMOVE "${file}")
        continue()
    endif()
    # The link holds the symbols file's name and checksum, not its folder.
    get_filename_component(name "${binary}" NAME)
    set(symbols "${TARVOSIL_SCRATCH}/${name}.debug")
    file(MAKE_DIRECTORY "${TARVOSIL_SCRATCH}")
    execute_process(COMMAND ${TARVOSIL_OBJCOPY} --only-keep-debug "${file}" "${symbols}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${TARVOSIL_STRIP} --strip-all "${file}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${TARVOSIL_OBJCOPY} "--add-gnu-debuglink=${symbols}" "${file}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${symbols}")
endforeach()
