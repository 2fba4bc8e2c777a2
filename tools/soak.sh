#!/usr/bin/env bash
# tools/soak.sh: the long runs a release is made after, recorded in
# docs/RELEASES.md under "Soak":
#   the random-action driver for SOAK_ACTIONS actions (1,000,000) on the
#   optimised build (preset "test"), shared among SOAK_SEEDS seeds (8) that
#   run side by side, as most of a run is the pauses a person makes;
#   the driver for SOAK_ASAN_ACTIONS actions (100,000) under AddressSanitizer
#   and UndefinedBehaviorSanitizer (preset "asan");
#   every fuzz target for SOAK_FUZZ_MINUTES minutes (12; five targets make an
#   hour), from its seeds (preset "fuzz").
# A finding stops nothing: every run goes to its end, and the record names
# each finding and where its log is. Fix it, with a test, then soak again.
# The logs stay in build-soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

actions=${SOAK_ACTIONS:-1000000}
seeds=${SOAK_SEEDS:-8}
asan_actions=${SOAK_ASAN_ACTIONS:-100000}
fuzz_minutes=${SOAK_FUZZ_MINUTES:-12}
logs=$PWD/build-soak
commit=$(git rev-parse --short=12 HEAD 2> /dev/null || echo "(no git: $(< SOURCE_DATE_EPOCH))")
git diff --quiet HEAD 2> /dev/null || commit="$commit with changes not committed"

tools/setup.sh test
for preset in test asan; do
    cmake --preset "$preset" > /dev/null
    cmake --build --preset "$preset" --target action_driver
done
cmake --preset fuzz -DTARVOSIL_FUZZ_SECONDS=$((fuzz_minutes * 60)) > /dev/null
cmake --build --preset fuzz
rm -rf "$logs"
mkdir -p "$logs"

# The sanitizers' settings of the test presets.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

start=$(date -u '+%Y-%m-%d %H:%M UTC')
pids=()
for ((seed = 1; seed <= seeds; seed++)); do
    build-test/bin/action_driver --seed $((1000 + seed)) --actions $((actions / seeds)) --progress 50000 \
        > "$logs/driver-$seed.log" 2>&1 &
    pids+=($!)
done
# The sanitizers make each event about twenty times as costly: in the soak
# of c96cdca the release build's costliest event ran 6.9 ms in a million
# actions, the sanitized build's 151 ms in 38,000, a repaint. The release
# build's drivers hold the program to 100 ms; this run is after memory
# faults and undefined behaviour, and still fails an event held a second.
build-asan/bin/action_driver --seed 2000 --actions "$asan_actions" --latency-ms 1000 --progress 10000 \
    > "$logs/driver-asan.log" 2>&1 &
pids+=($!)
ctest --preset fuzz -j 2 > "$logs/fuzz.log" 2>&1 &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done

# The record: one line per run, from the runs' own closing lines.
driver_line() { # <log> <what>
    local line finding=none
    # A fault ends a run with its description; the figures are then those of
    # the last progress line before it.
    if line=$(grep -m 1 '^action-driver: FAULT' "$1"); then
        finding="**finding** (\`$(basename "$1")\`): ${line#action-driver: FAULT }"
    fi
    line=$(grep '^action-driver: seed' "$1" | tail -n 1) || line=
    if [[ -n $line ]]; then
        echo "$(sed -E 's/^action-driver: seed ([0-9]+): ([0-9]+) actions in ([0-9.]+) s, ([0-9]+) program runs.*/| '"$2"', seed \1 | \2 actions, \4 program starts | \3 s/' <<< "$line") | $finding |"
    else
        echo "| $2 | no figures | | $finding |"
    fi
}
fuzz_line() { # <target>
    local log=build-fuzz/fuzzing/$1/$1.log done
    if done=$(grep -m 1 -E '^#[0-9]+[[:space:]]+DONE' "$log"); then
        sed -E 's/^#([0-9]+)[[:space:]]+DONE.*exec\/s: ([0-9]+).*/| '"$1"' | \1 executions (\2 per second) | '"$fuzz_minutes"' min | none |/' <<< "$done"
    else
        echo "| $1 | stopped early | | **finding**: $(ls build-fuzz/fuzzing/"$1"/artifacts/ 2> /dev/null | tr '\n' ' ') |"
    fi
}
{
    echo
    echo "### Soak of $commit, started $start"
    echo
    echo "| run | figures | time | findings |"
    echo "|---|---|---|---|"
    for ((seed = 1; seed <= seeds; seed++)); do driver_line "$logs/driver-$seed.log" "driver"; done
    driver_line "$logs/driver-asan.log" "driver under ASan and UBSan"
    for target in $(ctest --test-dir build-fuzz -N -L fuzz | sed -n 's/^ *Test *#[0-9]*: //p'); do fuzz_line "$target"; done
} > "$logs/record.md"
cat "$logs/record.md"
cat "$logs/record.md" >> docs/RELEASES.md
echo "soak: $failed of ${#pids[@]} runs failed; the record is appended to docs/RELEASES.md"
exit $((failed > 0))
