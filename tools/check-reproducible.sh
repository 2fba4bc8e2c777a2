#!/usr/bin/env bash
# tools/check-reproducible.sh [--all]
# Shows that a release has the same bytes wherever and whenever it is made:
# makes the release here (tools/release.sh), unpacks its source tarball in a
# folder elsewhere, makes the release again there, from the tarball without
# git, and compares every file with the first; where one differs,
# diffoscope tells how. Without --all, the tarball and the Debian packages
# only (the part the test command runs); with it, the Windows artifacts too.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--linux-only)
case ${1:-} in
"") ;;
--all) mode=() ;;
*)
    echo "usage: tools/check-reproducible.sh [--all]" >&2
    exit 2
    ;;
esac

tools/release.sh "${mode[@]}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvosil2-rebuilt.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tar -xf dist/*.tar.xz -C "$scratch"
rebuilt=$(echo "$scratch"/*/)
"$rebuilt/tools/release.sh" "${mode[@]}"

differ=0
for file in dist/*; do
    name=$(basename "$file")
    if cmp -s "$file" "$rebuilt/dist/$name"; then
        echo "check-reproducible: $name: the same bytes"
    else
        echo "check-reproducible: $name DIFFERS between $PWD and $rebuilt"
        diffoscope --no-progress "$file" "$rebuilt/dist/$name" | head -n 200 || true
        differ=1
    fi
done
exit $differ
