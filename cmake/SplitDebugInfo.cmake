# Included by the installation: each program and library installed under
# CMAKE_INSTALL_PREFIX (TARVOSIL_SPLIT_BINARIES, relative to it; every .exe and
# .dll when not set) keeps only what runs, and its debug information goes
# to TARVOSIL_SYMBOLS_DIR/<its path>.debug, which its debug link names, so
# that a crash address can still be read with the symbols beside it.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(DEFINED TARVOSIL_SPLIT_BINARIES)
    set(binaries ${TARVOSIL_SPLIT_BINARIES})
else()
    file(GLOB_RECURSE binaries LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*.exe" "${root}/*.dll")
endif()
list(SORT binaries)
foreach(binary ${binaries})
    set(symbols "${TARVOSIL_SYMBOLS_DIR}/${binary}.debug")
    get_filename_component(symbols_dir "${symbols}" DIRECTORY)
    file(MAKE_DIRECTORY "${symbols_dir}")
    execute_process(COMMAND ${TARVOSIL_OBJCOPY} --only-keep-debug "${root}/${binary}" "${symbols}"
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${TARVOSIL_STRIP} --strip-all "${root}/${binary}" COMMAND_ERROR_IS_FATAL ANY)
    # The link holds the file's name and checksum, not its folder.
    execute_process(COMMAND ${TARVOSIL_OBJCOPY} "--add-gnu-debuglink=${symbols}" "${root}/${binary}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
