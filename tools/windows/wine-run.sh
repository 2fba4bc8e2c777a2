#!/usr/bin/env bash
# Runs a program of the Windows build under Wine: CTest's emulator for the
# cross-built tests. Wine hands a Windows program no QT_* variable of its own
# environment, only the WINEQT_* ones with the prefix taken off: each QT_*
# variable is passed on that way. Qt Test writes to the debugger channel
# unless told to use standard error. A program that hangs (a dialog that
# nobody sees) is ended by CTest's timeout: the program runs in this
# script's own process.
#
#   WINEPREFIX           the Wine prefix; created here on first use
set -euo pipefail

while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# A new prefix is made once, whichever test comes first.
if [[ -n ${WINEPREFIX:-} && ! -f $WINEPREFIX/system.reg ]]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [[ ! -f $WINEPREFIX/system.reg ]]; then
            wineboot --init > /dev/null 2>&1 || true
            wineserver --wait || true
        fi
    ) 9> "$WINEPREFIX.lock"
fi

exec wine "$@"
