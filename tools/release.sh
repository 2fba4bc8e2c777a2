#!/usr/bin/env bash
# tools/release.sh [--linux-only]
# Makes the release of the commit checked out, every artifact with one
# command, into dist/:
#   the source tarball (the README's two commands work from it unpacked);
#   the Debian package, and its program's debug symbols as a zip;
#   the Windows installer and zip, and the Windows debug symbols as a zip;
#   SHA256SUMS, which lists them all.
# The same commit gives the same bytes, wherever and whenever it is built:
# every time written comes from SOURCE_DATE_EPOCH, the last commit's time
# (or, in an unpacked tarball, its file SOURCE_DATE_EPOCH), and the
# archives are written in a fixed order. tools/check-reproducible.sh builds
# twice and compares. --linux-only leaves out the Windows artifacts.
#
# A work tree with changes, or a tool that cannot be installed, stops the
# command with the reason; dist/ is replaced only when everything is made.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
fail() {
    echo "release: $*" >&2
    exit 1
}

windows=true
case ${1:-} in
"") ;;
--linux-only) windows=false ;;
*) fail "usage: tools/release.sh [--linux-only]" ;;
esac

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    changes=$(git status --porcelain --untracked-files=normal)
    [[ -z $changes ]] || fail "the work tree has changes that are not committed; commit or stash them first:
$changes"
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    from_git=true
elif [[ -f SOURCE_DATE_EPOCH ]]; then
    SOURCE_DATE_EPOCH=$(< SOURCE_DATE_EPOCH)
    from_git=false
else
    fail "this is neither a git work tree nor an unpacked release tarball (no SOURCE_DATE_EPOCH file)"
fi
[[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH is not a number of seconds: $SOURCE_DATE_EPOCH"
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C

tools/setup.sh release || fail "the tools the release needs could not be installed (see above)"
for tool in cmake cpack ninja xz tar zip unzip sha256sum dpkg-deb; do
    command -v "$tool" > /dev/null || fail "$tool is missing"
done

staging=$(mktemp -d "$repo/dist.partial.XXXXXX")
trap 'rm -rf "$staging"' EXIT

# A zip with the same bytes each time: the files in name order, their times
# SOURCE_DATE_EPOCH, no extra fields (which would hold the times of access
# and of change). zip_folder <zip> <folder holding one top folder or files>
zip_folder() {
    local zip=$1 folder=$2
    find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    (cd "$folder" && find . -mindepth 1 -printf '%P\n' | sort | zip -q -X -D -@ "$zip")
}

# The sources: what git tracks (or, without git, the unpacked tree less its
# build folders), with a SOURCE_DATE_EPOCH file, as tar.xz.
source_name=tarvosil2-$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
[[ $source_name != tarvosil2- ]] || fail "no VERSION in CMakeLists.txt's project()"
echo "$SOURCE_DATE_EPOCH" > "$staging/SOURCE_DATE_EPOCH"
if $from_git; then
    git ls-files -z | tr '\0' '\n' | grep -vx SOURCE_DATE_EPOCH > "$staging/files" || true
else
    find . \( -path ./.git -o -path './build*' -o -path './dist*' -o -path ./.cache \
        -o -name compile_commands.json -o -path ./SOURCE_DATE_EPOCH \) -prune -o \( -type f -o -type l \) -printf '%P\n' \
        > "$staging/files"
fi
sort -o "$staging/files" "$staging/files"
tar_options=(--format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH"
    --mode=u=rwX,go=rX --transform="s,^,$source_name/,")
tar -c "${tar_options[@]}" --no-recursion -C "$repo" -T "$staging/files" -C "$staging" SOURCE_DATE_EPOCH \
    | xz -T1 -9 > "$staging/$source_name.tar.xz"
rm "$staging/files" "$staging/SOURCE_DATE_EPOCH"
echo "release: $source_name.tar.xz"

# The debug symbols of a build's packages, as <package>-debug.zip.
# symbols_zip <build folder> <package file>
symbols_zip() {
    local name symbols
    name=$(basename "$2")
    name=${name%.*}-debug
    symbols=$(mktemp -d "$staging/symbols.XXXXXX")
    cp -r "$1/debug-symbols" "$symbols/$name"
    zip_folder "$staging/$name.zip" "$symbols"
    rm -rf "$symbols"
}

# Linux: the program as shipped, its Debian package, and its symbols.
cmake --preset release --fresh > /dev/null
cmake --build --preset release
rm -rf build-release/packages build-release/debug-symbols
cpack --preset release -B "$repo/build-release/packages"
for deb in build-release/packages/*.deb; do
    cp "$deb" "$staging/"
    symbols_zip build-release "$deb"
done

# Windows: the installer, the zip (packed again in a fixed order), and the
# debug symbols of everything they hold.
if $windows; then
    source tools/windows/prepare.sh
    cmake --preset windows-release --fresh > /dev/null
    cmake --build --preset windows-release
    rm -rf build-windows-release/packages build-windows-release/debug-symbols
    cpack --preset windows-release -B "$repo/build-windows-release/packages"
    for zip in build-windows-release/packages/*.zip; do
        unpacked=$(mktemp -d "$staging/unpacked.XXXXXX")
        unzip -q "$zip" -d "$unpacked"
        zip_folder "$staging/$(basename "$zip")" "$unpacked"
        rm -rf "$unpacked"
        symbols_zip build-windows-release "$zip"
    done
    cp build-windows-release/packages/*.exe "$staging/"
fi

(cd "$staging" && sha256sum -- * > SHA256SUMS)
rm -rf dist
mv "$staging" dist
trap - EXIT
echo "release: dist/"
cat dist/SHA256SUMS
