# cmake -DGIT=<git> -DSOURCE_DIR=<work tree> -DNAME=<tarvosil2-version> -DOUTPUT_DIR=<folder>
#       -P SourceTarball.cmake
# The sources of the commit checked out as OUTPUT_DIR/NAME.tar.xz: what git
# tracks, in git's own order, every time the commit's, under the folder
# NAME, with a file SOURCE_DATE_EPOCH that gives the packages built from the
# unpacked tarball, without git, the same times.
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(epoch_file ${OUTPUT_DIR}/${NAME}.tmp/SOURCE_DATE_EPOCH)
file(WRITE ${epoch_file} "${epoch}\n")
# Modes as a checkout gets them with the usual umask, not git's 002.
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} -c "tar.tar.xz.command=xz -T1 -9 -c" -c tar.umask=022
        archive --format=tar.xz --prefix=${NAME}/ --add-file=${epoch_file} -o ${OUTPUT_DIR}/${NAME}.tar.xz HEAD
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${OUTPUT_DIR}/${NAME}.tmp)
message(STATUS "Source tarball: ${OUTPUT_DIR}/${NAME}.tar.xz")
