#!/usr/bin/env bash
# Installs what the Windows cross-build, its installer and its tests under
# Wine need on Debian, and only what is missing; adds Debian's source
# archive, from which Qt and SQLite are built for Windows.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64 binutils-mingw-w64-x86-64
    cmake ninja-build dpkg-dev xz-utils tcl
    qt6-base-dev qt6-base-dev-tools
    libwine-dev wine wine64 nsis unzip
    # The installer's test: a desktop to run it on, and the detail line read
    # off a screenshot.
    xvfb xauth xdotool x11-utils openbox fonts-liberation2 python3
    imagemagick tesseract-ocr tesseract-ocr-ita
)

if [[ $(id -u) -eq 0 ]]; then
    sudo=()
else
    sudo=(sudo)
fi
apt_get() {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

updated=false
sources=/etc/apt/sources.list.d/tarvosil2-debian-src.sources
if ! grep -rqs '^\(Types: deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding Debian's source archive: $sources"
    "${sudo[@]}" tee "$sources" > /dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    apt_get update -qq
    updated=true
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    [[ $updated == true ]] || apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
