#!/usr/bin/env bash
# tst_installer.sh SETUP.exe PORTABLE.zip [SCREENSHOTS]
# The Windows program as its users get it, under Wine on a desktop with a
# window manager (run it through tests/desktop/with-desktop.sh
# --window-manager):
#  1. the installer, silently (/S), into a new Wine prefix: the program's
#     folder, the Start-menu entry and the entry under installed programs;
#  2. the program started from the shortcut's target, as the Start menu
#     starts it: "roma" and Enter show Roma's detail line, Esci ends it with
#     status 0, and the gazetteer is unchanged, with no journal beside it;
#  3. the uninstaller, silently: nothing of it is left;
#  4. the zip unpacked into a folder whose path has blanks and accents: the
#     same search.
# The window's screenshots are kept in SCREENSHOTS, when given.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
installer=$(realpath "$1")
portable=$(realpath "$2")
screenshots=${3:-}

scratch=$(mktemp -d)
cleanup() {
    if [[ -n $screenshots ]]; then
        mkdir -p "$screenshots"
        cp "$scratch"/*.png "$screenshots"/ 2> /dev/null || true
    fi
    wineserver --kill 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

export WINEPREFIX=$scratch/prefix
export WINEDEBUG=-all
# No Mono or Gecko to offer, and no Linux menu entries made from the shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The program chooses Qt's Windows platform itself.
unset QT_QPA_PLATFORM

say() { echo "tst_installer: $*"; }
fail() {
    echo "tst_installer: FAIL: $*" >&2
    exit 1
}

# Where the window's controls are, in pixels of its client area.
label3_area=401x57+24+144
esci_x=388
esci_y=216

say "new Wine prefix"
wineboot --init > /dev/null 2>&1 || true
wineserver --wait
user=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public -printf '%f\n' | head -n 1)
profile=$WINEPREFIX/drive_c/users/$user
install_dir=$profile/AppData/Local/Programs/tarvosil\ 2
shortcut=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/tarvosil\ 2.lnk
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\tarvosil2'

# run_program <Windows path of tarvosil2.exe> <Unix folder> <name>: one
# search for Roma through the real window, then Esci.
run_program() {
    local program=$1 folder=$2 name=$3
    local before
    before=$(sha256sum < "$folder/comuni1.MDB")
    wine "$program" > "$scratch/$name.log" 2>&1 &
    local pid=$!
    # A window that closes while xdotool walks the tree (one of Wine's own)
    # ends the walk with BadWindow, so the search is repeated, for a minute.
    local window=
    for _ in $(seq 120); do
        window=$(xdotool search --onlyvisible --name '^tarvosil 2$' 2> /dev/null | head -n 1) || true
        [[ -n $window ]] && break
        sleep 0.5
    done
    [[ -n $window ]] || fail "$name: no window appeared ($(cat "$scratch/$name.log"))"
    xdotool windowactivate --sync "$window" 2> /dev/null || true
    sleep 1
    xdotool type --delay 60 roma
    xdotool key Return
    sleep 2
    import -window "$window" "$scratch/$name.png"
    convert "$scratch/$name.png" -crop "$label3_area" +repage "$scratch/$name-label3.png"
    # The detail line is the only green text the window shows.
    local green
    green=$(convert "$scratch/$name-label3.png" txt:- | grep -ci '#00FF00' || true)
    ((green > 50)) || fail "$name: no detail line shown after roma + Enter (see $scratch/$name.png)"
    # Dark text on white, smoothly enlarged, is what Tesseract reads best.
    convert "$scratch/$name-label3.png" -colorspace Gray -negate -filter Lanczos -resize 300% "$scratch/$name-ocr.png"
    local text
    text=$(tesseract "$scratch/$name-ocr.png" - -l ita --psm 6 2> /dev/null | tr '\n' ' ')
    say "$name: the detail line reads: $text"
    [[ $text == *"Comune di Roma"* && $text == *Lazio* ]] || fail "$name: the detail line is not Roma's: $text"

    xdotool mousemove --window "$window" "$esci_x" "$esci_y" click 1
    local status=0
    timeout 30 tail --pid="$pid" -f /dev/null || fail "$name: Esci did not end the program"
    wait "$pid" || status=$?
    ((status == 0)) || fail "$name: the program ended with status $status"
    [[ $(sha256sum < "$folder/comuni1.MDB") == "$before" ]] || fail "$name: the gazetteer was changed"
    ! compgen -G "$folder/comuni1.MDB-*" > /dev/null || fail "$name: a journal was left beside the gazetteer"
    say "$name: Roma found, Esci ended the program, the gazetteer is untouched"
}

say "installing silently"
timeout 120 wine "$installer" /S
wineserver --wait
# The installer puts in place every file the zip holds (both are packed
# from the same folder), and its uninstaller.
while IFS= read -r file; do
    [[ -f $install_dir/$file ]] || fail "the installer did not install $file, which the zip holds"
done < <(unzip -Z1 "$portable" | sed -n 's,^[^/]*/\(.*[^/]\)$,\1,p')
[[ -f $install_dir/Uninstall.exe ]] || fail "the installer did not install its uninstaller"
[[ -f $shortcut ]] || fail "no Start-menu entry"
wine reg query "$uninstall_key" /v DisplayName 2> /dev/null | grep -q 'tarvosil 2' \
    || fail "no entry under the installed programs"

target=$(python3 "$here/shortcut_target.py" "$shortcut")
[[ $(winepath -u "$target" 2> /dev/null) -ef $install_dir/tarvosil2.exe ]] \
    || fail "the Start-menu entry points to $target"
say "installed; the Start-menu entry starts $target"
run_program "$target" "$install_dir" installed

say "uninstalling silently"
timeout 120 wine "$install_dir/Uninstall.exe" /S
wineserver --wait
[[ ! -e $install_dir ]] || fail "the uninstaller left $(find "$install_dir" | head -n 5)"
[[ ! -e $shortcut ]] || fail "the uninstaller left the Start-menu entry"
! wine reg query "$uninstall_key" > /dev/null 2>&1 || fail "the uninstaller left the entry under installed programs"
say "uninstalled: nothing left"

portable_dir=$profile/Niccolò/tarvosil\ 2
mkdir -p "$portable_dir"
unzip -q "$portable" -d "$portable_dir"
folder=$(find "$portable_dir" -name tarvosil2.exe -printf '%h\n' | head -n 1)
run_program "$(winepath -w "$folder/tarvosil2.exe" 2> /dev/null)" "$folder" portable
say "PASS"
