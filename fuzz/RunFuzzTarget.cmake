# cmake -DTARGET=<program> -DNAME=<name> -DSEEDS=<folder> -DWORK=<folder>
#       -DSECONDS=<n> -DMAX_LEN=<bytes> -DLEAKS=<0|1> [-DLIMITS=<options>] -P RunFuzzTarget.cmake
#
# One fuzz target's run, as CTest starts it: from its seeds, for SECONDS, new
# inputs into WORK/corpus, findings into WORK/artifacts. A finding fails the
# test with the end of libFuzzer's report; otherwise the test prints the
# closing line (runs, coverage, speed).
foreach(required TARGET NAME SEEDS WORK SECONDS MAX_LEN LEAKS)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "RunFuzzTarget.cmake needs -D${required}=")
    endif()
endforeach()

# The window targets keep their gazetteer in a temporary folder for the whole
# run, which no exit handler may remove; each run gets a fresh one of its own.
file(REMOVE_RECURSE ${WORK}/tmp)
file(MAKE_DIRECTORY ${WORK}/tmp ${WORK}/corpus ${WORK}/artifacts)
set(ENV{TMPDIR} ${WORK}/tmp)

set(log ${WORK}/${NAME}.log)
separate_arguments(limits UNIX_COMMAND "${LIMITS}")
execute_process(
    COMMAND ${TARGET} -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=20 -detect_leaks=${LEAKS}
        ${limits} -artifact_prefix=${WORK}/artifacts/${NAME}- ${WORK}/corpus ${SEEDS}
    RESULT_VARIABLE result
    OUTPUT_FILE ${log} ERROR_FILE ${log})
file(REMOVE_RECURSE ${WORK}/tmp)

# libFuzzer's lines hold unbalanced brackets ("[0x5583...,0x5583...)"), in
# which a CMake list does not split: the report's end is taken as text, and
# the closing line by a filter of the file's lines.
if(NOT result EQUAL 0)
    file(READ ${log} report)
    string(LENGTH "${report}" size)
    if(size GREATER 6000)
        math(EXPR start "${size} - 6000")
        string(SUBSTRING "${report}" ${start} -1 report)
    endif()
    message(FATAL_ERROR "${report}\n${NAME} found a fault (exit ${result}); the input is in ${WORK}/artifacts/")
endif()
file(STRINGS ${log} closing REGEX "^#[0-9]+[ \t]+DONE")
message(STATUS "${NAME}: ${closing}")
