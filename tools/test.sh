#!/usr/bin/env bash
# Builds the program and runs the whole test suite: once as shipped, once
# under AddressSanitizer and UndefinedBehaviorSanitizer with leak detection.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh test

# The sources keep the house format (.clang-format): a difference fails the run.
# Found without git, so that an unpacked release tarball checks the same files
# as a clone; the build folders are skipped as .gitignore skips them.
find . \( -path ./.git -o -path './build*' -o -path ./.cache \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror

jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVOSIL_SANITIZE=ON
cmake --build build-asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Fuzz targets, built with clang, a short run each from their seeds; new
# inputs go to a scratch corpus, findings to build-fuzz/artifacts/.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTARVOSIL_SANITIZE=ON -DTARVOSIL_BUILD_FUZZ=ON -DTARVOSIL_BUILD_TESTS=OFF
cmake --build build-fuzz --target fuzz_targets
mkdir -p build-fuzz/artifacts
# The window targets keep their gazetteer in a temporary directory for the
# whole run, which no exit handler may remove; they get one inside build-fuzz.
scratch_tmp=$PWD/build-fuzz/tmp
for target in fuzz_pattern fuzz_searchtext fuzz_listentry fuzz_window fuzz_gazetteer; do
    scratch=build-fuzz/corpus/$target
    mkdir -p "$scratch"
    # Qt's caches grow with most new texts, and each growth sends libFuzzer's
    # per-input leak check into a full scan; leaks are still looked for when
    # the target ends.
    leaks=1
    [[ $target == fuzz_window || $target == fuzz_gazetteer ]] && leaks=0
    # A gazetteer's input is a whole file; its memory is bounded by the
    # program, so a large allocation is a finding.
    max_len=1024
    limits=""
    [[ $target == fuzz_gazetteer ]] && max_len=65536 && limits="-rss_limit_mb=1024 -malloc_limit_mb=128"
    rm -rf "$scratch_tmp"
    mkdir -p "$scratch_tmp"
    TMPDIR=$scratch_tmp build-fuzz/bin/$target -max_total_time=30 -max_len=$max_len -timeout=20 -detect_leaks=$leaks $limits \
        -artifact_prefix=build-fuzz/artifacts/$target- "$scratch" fuzz/corpus/$target \
        > build-fuzz/$target.log 2>&1 \
        || { tail -n 60 build-fuzz/$target.log; echo "$target found a fault"; exit 1; }
    grep -E '^#[0-9]+[[:space:]]+DONE' build-fuzz/$target.log | sed "s/^/$target: /" || true
done
rm -rf "$scratch_tmp"

# The Windows build: cross-compiled here, its tests run under Wine, and its
# installer and zip tried as a user gets them (tools/windows/test.sh). The
# first run builds Qt for Windows, about 50 minutes on two cores, into a
# cache that later runs reuse.
tools/windows/test.sh
