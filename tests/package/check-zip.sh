#!/usr/bin/env bash
# check-zip.sh BUILD CPACK OBJDUMP WINE-RUN: builds the Windows ZIP of BUILD and checks what a
# user who unpacks it gets: the program, the command-line tool that runs from the unpacked
# folder with nothing but Windows' own DLLs, and a read-me Notepad shows as written.
set -euo pipefail
build=$1
cpack=$2
objdump=$3
wine_run=$4
source "$(dirname "$0")/package.sh"

zip=$(make_package "$cpack" "$build" ZIP 'Quillmora-*-windows-x86_64.zip')

# Exactly the three files, side by side at the top of the archive.
unzip -Z1 "$zip" | LC_ALL=C sort >"$work/contents"
printf '%s\n' README.txt quillmora-cli.exe quillmora.exe | cmp -s - "$work/contents" ||
    { cat "$work/contents" >&2; fail "the archive holds other files"; }

unzip -q "$zip" -d "$work/unpacked"
cd "$work/unpacked"

# The read-me: UTF-8 behind a byte-order mark, every line ended by CR LF, naming both
# programs and how to start the tool.
[ "$(head -c 3 README.txt | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no UTF-8 mark"
iconv -f UTF-8 -t UTF-8 README.txt >/dev/null || fail "README.txt is not UTF-8"
lines=$(tr -cd '\n' <README.txt | wc -c)
crlf=$(grep -c $'\r$' README.txt || true)
[ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] && [ -z "$(tr -d '\r\n' <README.txt | tr -cd '\r')" ] ||
    fail "README.txt has lines without CR LF ($crlf of $lines)"
[ "$(tail -c 2 README.txt | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "README.txt does not end in CR LF"
for text in quillmora.exe quillmora-cli.exe 'quillmora-cli --help' cmd; do
    grep -qF -- "$text" README.txt || fail "README.txt does not mention '$text'"
done

# Nothing but Windows' own DLLs: the programs run from wherever the user unpacks them.
for exe in quillmora.exe quillmora-cli.exe; do
    "$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' >"$work/dlls"
    [ -s "$work/dlls" ] || fail "$exe imports no DLL"
    if grep -Eiv '^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|ole32|oleaut32|advapi32|uxtheme|msvcrt|ws2_32|version|imm32|api-ms-win-[a-z0-9-]+)\.dll$' "$work/dlls"; then
        fail "$exe needs a DLL Windows does not have"
    fi
done

# The unpacked tool runs and does its work: 北京 x 旅游 (GBK) gives 北京旅游.
"$wine_run" ./quillmora-cli.exe --help >"$work/help"
"$wine_run" "$build/cli/quillmora-cli.exe" --help | cmp -s - "$work/help" ||
    fail "the unpacked tool's --help differs from the build's"
grep -q '^Usage: quillmora-cli' "$work/help" || fail "quillmora-cli.exe --help printed no usage"
printf '\xb1\xb1\xbe\xa9\r\n' >main.txt
printf '\xc2\xc3\xd3\xce\r\n' >tail.txt
"$wine_run" ./quillmora-cli.exe --main main.txt --tail tail.txt -o out.txt
printf '\xb1\xb1\xbe\xa9\xc2\xc3\xd3\xce\r\n' | cmp -s - out.txt ||
    fail "the unpacked quillmora-cli.exe wrote the wrong phrases"
echo "$(basename "$zip"): $(wc -l <"$work/contents") files, checked"
