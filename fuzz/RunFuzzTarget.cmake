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

file(STRINGS ${log} lines)
if(NOT result EQUAL 0)
    list(LENGTH lines count)
    math(EXPR first "${count} - 60")
    if(first LESS 0)
        set(first 0)
    endif()
    list(SUBLIST lines ${first} -1 tail)
    list(JOIN tail "\n" tail)
    message(FATAL_ERROR "${tail}\n${NAME} found a fault (exit ${result}); the input is in ${WORK}/artifacts/")
endif()
list(FILTER lines INCLUDE REGEX "^#[0-9]+[ \t]+DONE")
message(STATUS "${NAME}: ${lines}")
