#!/bin/bash
# Takes the screenshots of docs/screenshots under Wine: script/windows/screenshots.sh [dpi]
# writes win32-main.png, win32-import.png, win32-rules.png, win32-input.png and win32-menu.png
# (a list box's context menu) at 96 DPI, or the same with the scale as suffix
# (win32-main-150.png at 144 DPI). A DPI other than 96 gets a Wine prefix of its own, so the
# tests' prefix keeps its settings.
set -euo pipefail
cd "$(dirname "$0")/../.."
dpi=${1:-96}
suffix=""
if [ "$dpi" != 96 ]; then
    suffix="-$((dpi * 100 / 96))"
    export QUILLMORA_WINEPREFIX=$PWD/build/windows/wineprefix-$dpi
fi
source script/windows/session.sh
if [ "$dpi" != 96 ]; then
    # Wine reads the DPI from either key, depending on its version.
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
    done
fi
cmake --preset windows >/dev/null
cmake --build --preset windows --target win32_screenshots -j2
bitmaps=$(mktemp -d)
wine build/windows/tests/win32/win32_screenshots.exe "$(winepath -w "$bitmaps")" "$suffix" \
    </dev/null
for window in main import rules input menu; do
    convert "$bitmaps/win32-$window$suffix.bmp" "docs/screenshots/win32-$window$suffix.png"
done
rm -rf "$bitmaps"
