#!/usr/bin/env bash
# check-imports.sh <folder>: every DLL that a program or library in <folder>
# imports is either in the folder or part of Windows itself. A library that
# the packaging forgot would otherwise show up only on a user's machine, as
# a dialog naming it.
set -euo pipefail
folder=$1

# Windows' own libraries, as the Qt and MinGW libraries import them.
system_dlls=(
    advapi32 authz bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dwmapi dwrite dxgi
    gdi32 imm32 kernel32 mpr msvcrt netapi32 ntdll ole32 oleacc oleaut32 setupapi shcore shell32
    shlwapi user32 userenv uxtheme version winmm ws2_32 wtsapi32
)

declare -A shipped=()
while IFS= read -r -d '' file; do
    name=$(basename "$file")
    shipped[${name,,}]=1
done < <(find "$folder" -iname '*.dll' -print0)

missing=0
while IFS= read -r -d '' binary; do
    while read -r dll; do
        lower=${dll,,}
        [[ -n ${shipped[$lower]:-} ]] && continue
        [[ $lower == api-ms-win-* ]] && continue
        [[ " ${system_dlls[*]} " == *" ${lower%.dll} "* ]] && continue
        echo "${binary#"$folder"/} imports $dll, which is neither shipped nor part of Windows"
        missing=1
    done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
exit $missing
