# Sourced by the Windows scripts: an X server without a screen (display.sh) and the project's
# Wine prefix with its server (prefix.sh) for this shell, both stopped when the shell exits.
# QUILLMORA_WINEPREFIX, when set before, names another prefix.
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
quillmora_stop_windows_session() {
    wineserver -k 2>/dev/null || true
    kill "$QUILLMORA_XVFB_PID" 2>/dev/null || true
}
trap quillmora_stop_windows_session EXIT
source "$(dirname "${BASH_SOURCE[0]}")/prefix.sh"
