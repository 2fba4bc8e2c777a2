#!/usr/bin/env bash
# tools/soak.sh: the long runs a release is made after, side by side, each
# a workflow preset whose tests carry the label "soak":
#   soak          the random-action driver on the build as shipped, a
#                 million actions among eight seeds
#   soak-asan     the driver under the sanitizers, a hundred thousand actions
#   soak-fuzz     every fuzz target for twelve minutes
#   soak-windows  the driver under Wine on the Windows build, a hundred
#                 thousand actions among two seeds
# A finding stops nothing: every run goes to its end. The record, one line
# per run from the runs' own closing lines, is appended to docs/RELEASES.md.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse --short=12 HEAD 2> /dev/null || echo "of the tarball $(< SOURCE_DATE_EPOCH)")
source tools/windows/prepare.sh
start=$(date -u '+%Y-%m-%d %H:%M UTC')

mkdir -p build-soak
pids=()
for preset in soak soak-asan soak-fuzz; do
    cmake --workflow --preset "$preset" > "build-soak/$preset.log" 2>&1 &
    pids+=($!)
done
tests/desktop/with-desktop.sh cmake --workflow --preset soak-windows --fresh > build-soak/soak-windows.log 2>&1 &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done

# One line per test of a build's last CTest run: its figures, or its fault.
record() { # <build folder> <what>
    awk -v what="$2" '
        / Testing: / { test = $3; figures = "no figures"; took = ""; finding = "none" }
        /^action-driver: seed / { figures = busy = $0; sub(/^action-driver: seed [0-9]+: /, "", figures)
            sub(/, [0-9]+ input events.*/, "", figures); sub(/.*busy for at most /, "", busy); sub(/ ms.*/, "", busy)
            figures = figures ", events of at most " busy " ms" }
        /^action-driver: FAULT/ && finding == "none" { finding = "**finding**: " substr($0, 22) }
        /#[0-9]+[ \t]+DONE/ { figures = $0; sub(/^[^#]*/, "", figures); sub(/[ \t]+rss:.*/, "", figures) }
        /^Test time = / { took = $4 " s" }
        /^Test (Passed|Failed)/ { if ($2 != "Passed." && finding == "none") finding = "**finding**: see the log"
            printf "| %s, %s | %s | %s | %s |\n", what, test, figures, took, finding }
    ' "$1/Testing/Temporary/LastTest.log"
}
{
    printf '\n### Soak of %s, started %s\n\n' "$commit" "$start"
    printf '| run | figures | time | findings |\n|---|---|---|---|\n'
    record build-test "driver, as shipped"
    record build-asan "driver under ASan and UBSan"
    record build-fuzz "fuzzing"
    record build-windows "driver under Wine"
} | tee -a docs/RELEASES.md
echo "soak: $failed of ${#pids[@]} runs failed; the record is appended to docs/RELEASES.md"
exit $((failed > 0))
