# cmake -DSOURCE=<tools/windows> -DWORK=<scratch folder> -P CheckToolchainKey.cmake
# The cache of Qt for Windows is reused while its key stays the same, so the
# key must follow every byte that goes into the build and nothing else: on a
# copy of the scripts, a changed line of the Wintab header (preprocessor
# lines only) gives a new key; a comment added where the inputs are
# declared keeps the old one.
function(key_of out)
    execute_process(COMMAND bash ${WORK}/toolchain.sh --key
        OUTPUT_VARIABLE key OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${key}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/ DESTINATION ${WORK})
key_of(original)

file(APPEND ${WORK}/toolchain-inputs.sh "\n# A comment says nothing about the build.\n")
key_of(commented)
if(NOT commented STREQUAL original)
    message(FATAL_ERROR "a comment in toolchain-inputs.sh changed the key: ${original} -> ${commented}")
endif()

file(READ ${WORK}/wintab/wintab.h header)
string(REGEX REPLACE "#include[^\n]*" "#include \"wine/wintab.h\" /* changed */" changed "${header}")
if(changed STREQUAL header)
    message(FATAL_ERROR "the test found no #include line to change in wintab.h")
endif()
file(WRITE ${WORK}/wintab/wintab.h "${changed}")
key_of(patched)
if(patched STREQUAL original)
    message(FATAL_ERROR "a changed line of wintab.h kept the key ${original}")
endif()
message(STATUS "toolchain key ${original}: kept by a comment, changed by wintab.h (${patched})")
file(REMOVE_RECURSE ${WORK})
