#!/usr/bin/env bash
# Builds the benchmarks (Release), measures start-up, memory and every search
# against their yardsticks in one run, and writes docs/PERFORMANCE.md from
# bench/PERFORMANCE.md.in. Run by hand, on a machine as quiet as can be.
#
#   bench/run.sh [--build DIR] [--baseline COMMIT] [--runs N] [--iterations N]
#
#   --build DIR        build directory (default: build-bench at the top of the tree)
#   --baseline COMMIT  also measure the program as it stood at COMMIT, with
#                      today's benchmarks, for the before-and-after tables; the
#                      sources are exported with git archive into DIR-baseline,
#                      the repository and the working tree are left alone
#   --runs N           start-ups of each program (default 60)
#   --iterations N     timed runs of each search (default 300)
#   --doc-only         rewrite docs/PERFORMANCE.md from the last run's results
#                      (kept in DIR/bench-results) without measuring again
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
baseline=
runs=60
iterations=300
measure_into=
doc_only=

while [ $# -gt 0 ]; do
    case $1 in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --baseline) baseline=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --iterations) iterations=$2; shift 2 ;;
    --doc-only) doc_only=1; shift ;;
    --measure-into) measure_into=$2; shift 2 ;; # inside the X server, see below
    *) echo "bench/run.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

base_build=$build-baseline/build
targets=(bench_startup bench_search bench_queries)

# One benchmark of both programs, the current first; outputs go to $out.
measure_both() {
    local name=$1
    shift
    "$@" "$build/bin" current >"$measure_into/current-$name.md"
    if [ -n "$baseline" ]; then
        "$@" "$base_build/bin" baseline >"$measure_into/baseline-$name.md"
    fi
}

startup_xcb() {
    "$1/bench_startup" --platform xcb --runs "$runs" --tag "$2-xcb" --target 1.05 \
        --title "Start-up and memory, X11 (xcb platform on Xvfb)"
}
startup_offscreen() {
    "$1/bench_startup" --platform offscreen --runs "$runs" --tag "$2-offscreen" --target 1.10 \
        --title "Start-up and memory, offscreen platform"
}
# The program from before the comune search's further steps cannot answer
# their searches; both programs are timed on the others.
today_only() { [ "$1" = baseline ] && echo --today-only; }
search_xcb() {
    QT_QPA_PLATFORM=xcb "$1/bench_search" --iterations "$iterations" --tag "$2-xcb" $(today_only "$2")
}
search_offscreen() {
    QT_QPA_PLATFORM=offscreen "$1/bench_search" --iterations "$iterations" --tag "$2-offscreen" --shipped no \
        $(today_only "$2")
}
queries() {
    "$1/bench_queries" --benchmark_repetitions=10 --benchmark_min_time=0.05 \
        --benchmark_report_aggregates_only=true 2>/dev/null |
        awk '/^-+$/ || /^Benchmark/ || /_median/ || /_min/'
}

if [ -n "$measure_into" ]; then
    measure_both startup-xcb startup_xcb
    measure_both search-xcb search_xcb
    measure_both startup-offscreen startup_offscreen
    measure_both search-offscreen search_offscreen
    measure_both queries queries
    exit 0
fi

out=$build/bench-results

build_all() {
    echo "== building $build"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVOSIL_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" --target "${targets[@]}"
    [ -n "$baseline" ] || return 0
    echo "== building $baseline in $base_build"
    local base_src=$build-baseline/src
    rm -rf "$base_src"
    mkdir -p "$base_src"
    git -C "$root" archive "$baseline" | tar -x -C "$base_src"
    rm -rf "$base_src/bench"
    cp -rp "$root/bench" "$base_src/bench"
    cmake -S "$base_src" -B "$base_build" -DCMAKE_BUILD_TYPE=Release -DTARVOSIL_BUILD_BENCH=ON \
        -DTARVOSIL_BUILD_TESTS=OFF >/dev/null
    cmake --build "$base_build" --target "${targets[@]}"
}

measure_all() {
    rm -rf "$out"
    mkdir -p "$out"
    local load_before load_after
    load_before=$(cut -d' ' -f1-3 /proc/loadavg)
    echo "== measuring (a few minutes)"
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        "$0" --build "$build" ${baseline:+--baseline "$baseline"} --runs "$runs" --iterations "$iterations" \
        --measure-into "$out"
    load_after=$(cut -d' ' -f1-3 /proc/loadavg)
    # What the page says about the run, kept for --doc-only.
    {
        printf 'baseline=%q\nruns=%q\niterations=%q\n' "$baseline" "$runs" "$iterations"
        printf 'load_before=%q\nload_after=%q\n' "$load_before" "$load_after"
        printf 'run_date=%q\nrun_nice=%q\n' "$(date -u +%Y-%m-%d)" "$(ps -o ni= -p $$ | tr -d ' ')"
    } >"$out/run.env"
}

if [ -z "$doc_only" ]; then
    command -v xvfb-run >/dev/null || { echo "bench/run.sh needs xvfb-run: apt-get install xvfb" >&2; exit 1; }
    build_all
    measure_all
fi
[ -s "$out/run.env" ] || { echo "bench/run.sh: no results in $out; run without --doc-only first" >&2; exit 1; }
# shellcheck source=/dev/null
. "$out/run.env"

# The figures each benchmark leaves in "<!-- figure name value -->" lines.
figure() {
    local value
    value=$(sed -n "s/^<!-- figure $1 \([^ ]*\) -->$/\1/p" "$out"/*.md | head -n 1)
    echo "${value:-n/a}"
}
verdict() { # value, limit: met when value <= limit; a limit of - is no target
    awk -v v="$1" -v l="$2" 'BEGIN { if (v == "n/a") print "n/a"; else if (l == "-") print "for information";
        else print (v + 0 <= l + 0) ? "**met**" : "**not met**" }'
}

summary() {
    local before=baseline after=current
    echo "| target | before | after | after: target |"
    echo "|---|---:|---:|---|"
    row() { # label, figure suffix, limit, unit
        local b a
        b=$(figure "$before-$2")
        a=$(figure "$after-$2")
        echo "| $1 | $b$4 | $a$4 | $(verdict "$a" "$3") |"
    }
    # Start-up: the paired ratio to the bare window with the same 30 controls
    # is the target; the one to the window without controls is shown beside it.
    row "start-up, X11: to first paint / bare window with the 30 controls (at most 1.05)" xcb-startup-ratio 1.05 ""
    row "start-up, X11: the same / bare window without controls (for information)" xcb-startup-ratio-empty - ""
    row "start-up, offscreen: to first paint / bare window with the 30 controls (at most 1.10)" offscreen-startup-ratio 1.10 ""
    row "start-up, offscreen: the same / bare window without controls (for information)" offscreen-startup-ratio-empty - ""
    row "resident memory at first paint, X11: more than the bare window (at most 8 MB)" xcb-memory-extra-mb 8 " MB"
    row "9,999 rows, X11: slowest search's median (at most 1 ms)" xcb-9999-slowest-median 1 " ms"
    row "9,999 rows, X11: slowest single search, CPU time (at most 2 ms)" xcb-9999-slowest-cpu-max 2 " ms"
    row "9,999 rows, X11: slowest single search, wall clock (at most 2 ms)" xcb-9999-slowest-max 2 " ms"
    row "9,999 rows, X11: slowest pattern with a literal head, median (at most 0.3 ms)" xcb-9999-literal-head-median 0.3 " ms"
    row "9,999 rows, offscreen: slowest search's median (at most 1 ms)" offscreen-9999-slowest-median 1 " ms"
    row "9,999 rows, offscreen: slowest pattern with a literal head, median (at most 0.3 ms)" offscreen-9999-literal-head-median 0.3 " ms"
    row "shipped gazetteer, X11: slowest search's median (at most 1 ms)" xcb-shipped-slowest-median 1 " ms"
}

include() {
    if [ -s "$out/$1.md" ]; then
        grep -v '^<!-- figure' "$out/$1.md"
    else
        echo "_Not measured in this run (run bench/run.sh --baseline COMMIT)._"
    fi
}

qt_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)
sqlite_version=$(dpkg-query -W -f='${Version}' libsqlite3-0 2>/dev/null || echo unknown)
compiler=$(c++ --version | head -n 1)
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
memory=$(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo)

doc=$root/docs/PERFORMANCE.md
mkdir -p "$root/docs"
while IFS= read -r line; do
    case $line in
    @SUMMARY@) summary ;;
    @INCLUDE\ *@) name=${line#@INCLUDE }; include "${name%@}" ;;
    *)
        line=${line//@DATE@/$run_date}
        line=${line//@CPU@/$cpu}
        line=${line//@CORES@/$(nproc)}
        line=${line//@MEMORY@/$memory}
        line=${line//@KERNEL@/$(uname -r)}
        line=${line//@QT@/$qt_version}
        line=${line//@SQLITE@/$sqlite_version}
        line=${line//@COMPILER@/$compiler}
        line=${line//@LOAD_BEFORE@/$load_before}
        line=${line//@LOAD_AFTER@/$load_after}
        line=${line//@NICE@/$run_nice}
        line=${line//@BASELINE@/${baseline:-none}}
        line=${line//@RUNS@/$runs}
        line=${line//@ITERATIONS@/$iterations}
        printf '%s\n' "$line"
        ;;
    esac
done <"$root/bench/PERFORMANCE.md.in" >"$doc"
echo "== wrote $doc"
