# Sourced by the package checks: a scratch folder removed on exit, `fail`, and `make_package`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# make_package CPACK BUILD GENERATOR PATTERN: runs cpack on BUILD's configuration into
# $work/out and prints the one package whose name matches PATTERN.
make_package() {
    "$1" --config "$2/CPackConfig.cmake" -G "$3" -B "$work/out" >"$work/cpack.log" ||
        { cat "$work/cpack.log" >&2; fail "cpack -G $3"; }
    local package
    package=$(echo "$work"/out/$4)
    [ -f "$package" ] || fail "cpack -G $3 made no $4"
    echo "$package"
}
