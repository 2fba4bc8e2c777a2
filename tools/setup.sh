#!/usr/bin/env bash
# Installs on Debian what the program needs, and only what is missing:
#
#   tools/setup.sh run      building the program and running it (tools/run.sh)
#   tools/setup.sh test     that, and what the test suite, the sanitizer build,
#                           the fuzz targets and the package need; the default
#   tools/setup.sh windows  that, and what the Windows cross-build, its
#                           installer and its tests under Wine need
#   tools/setup.sh release  that, and what the release command needs
#
# As root it calls apt-get itself, otherwise through sudo.
set -euo pipefail

# Compiler, build tools, Qt, SQLite, and the fonts the window asks for by name.
# libxkbcommon-dev: Qt's Gui package looks for XKB at every configure and says
# so when it is missing.
run_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
    libsqlite3-dev
    fonts-liberation2
)
# clang and its sanitizer runtime for the fuzz targets; clang-format for the
# format check; an X server, a window manager and the X tools for the desktop
# tests; AT-SPI, D-Bus and the Python bindings for the screen-reader test; the
# validators, dpkg-dev and unzip for the install and package tests.
test_packages=(
    clang libclang-rt-14-dev clang-format
    xvfb xauth openbox x11-utils xdotool xclip
    at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0
    desktop-file-utils appstream dpkg-dev file unzip
)

# MinGW-w64, and Debian's tools for building Qt and SQLite for Windows from
# their source packages; Wine and NSIS; for the installer's test, the detail
# line read off a screenshot.
windows_packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64 binutils-mingw-w64-x86-64
    xz-utils tcl libwine-dev wine wine64 nsis
    imagemagick tesseract-ocr tesseract-ocr-ita
)
# Comparing two builds of a release byte for byte, and naming what differs.
release_packages=(git diffoscope-minimal)

case ${1:-test} in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
windows) packages=("${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
release) packages=("${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" "${release_packages[@]}") ;;
*)
    echo "usage: tools/setup.sh [run|test|windows|release]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "tools/setup.sh: these packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), or install sudo." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
