#!/usr/bin/env bash
# check-deb.sh BUILD CPACK: builds the Debian package of BUILD and checks what a user who
# installs it gets: both programs, the desktop entry, and a manual page of quillmora-cli that
# `man` finds and that names every option of the tool's --help.
set -euo pipefail
build=$1
cpack=$2
source "$(dirname "$0")/package.sh"

deb=$(make_package "$cpack" "$build" DEB 'quillmora_*.deb')

# What the package holds, with the modes a user gets.
dpkg-deb -c "$deb" >"$work/contents"
expect() {  # MODE PATH
    grep -Eq "^$1 root/root .* \\./usr/$2\$" "$work/contents" ||
        { cat "$work/contents" >&2; fail "the package has no $1 /usr/$2"; }
}
expect -rwxr-xr-x bin/quillmora
expect -rwxr-xr-x bin/quillmora-cli
expect -rw-r--r-- share/man/man1/quillmora-cli.1.gz
expect -rw-r--r-- share/applications/quillmora.desktop
expect -rw-r--r-- share/icons/hicolor/128x128/apps/quillmora.png

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr

# The packaged tool runs and does its work: 北京 x 旅游 (GBK) gives 北京旅游.
"$usr/bin/quillmora-cli" --help >"$work/help"
"$build/cli/quillmora-cli" --help | cmp -s - "$work/help" || fail "the packaged --help differs"
printf '\xb1\xb1\xbe\xa9\r\n' >"$work/main.txt"
printf '\xc2\xc3\xd3\xce\r\n' >"$work/tail.txt"
"$usr/bin/quillmora-cli" --main "$work/main.txt" --tail "$work/tail.txt" -o "$work/out.txt"
printf '\xb1\xb1\xbe\xa9\xc2\xc3\xd3\xce\r\n' | cmp -s - "$work/out.txt" ||
    fail "the packaged quillmora-cli wrote the wrong phrases"

# `man quillmora-cli` finds the page where the package puts it, and the page renders
# without a warning of the formatter.
found=$(MANPATH="$usr/share/man" man -w quillmora-cli)
[ "$found" = "$usr/share/man/man1/quillmora-cli.1.gz" ] || fail "man -w found '$found'"
MANWIDTH=80 man --warnings -l "$found" >"$work/page" 2>"$work/warnings"
[ ! -s "$work/warnings" ] || { cat "$work/warnings" >&2; fail "the manual page has warnings"; }
grep -q '^NAME' "$work/page" && grep -q '^SYNOPSIS' "$work/page" && grep -q '^OPTIONS' "$work/page" ||
    fail "the manual page lacks NAME, SYNOPSIS or OPTIONS"
# Every option the help names is in the page, so the page cannot fall behind the tool.
options=$(grep -Eo -- '(^|[][ ,|])--?[a-z][a-z0-9-]*' "$work/help" | grep -Eo -- '--?[a-z][a-z0-9-]*' | sort -u)
[ -n "$options" ] || fail "no option found in --help"
for option in $options; do
    grep -Eq -- "(^|[][ ,|])$option([] ,|]|\$)" "$work/page" || fail "the manual page lacks $option"
done

# The program installed in /usr/bin starts in the user's home folder, not in /usr/bin.
mkdir "$work/home"
HOME=$work/home QT_QPA_PLATFORM=offscreen "$usr/bin/quillmora" >"$work/program.log" 2>&1 &
program=$!
cwd=
for _ in $(seq 100); do
    cwd=$(readlink "/proc/$program/cwd" || true)
    [ "$cwd" = "$work/home" ] && break
    sleep 0.1
done
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[ "$cwd" = "$work/home" ] || { cat "$work/program.log" >&2; fail "the program's current folder is '$cwd'"; }
echo "quillmora $(dpkg-deb -f "$deb" Version): $(grep -c . "$work/contents") entries, checked"
