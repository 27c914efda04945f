#!/bin/bash
# Runs the Windows benchmark under Wine on an X server without a screen and sums it up:
#   bench/win32/run-bench.sh [RUNS] [cold|WORDS]
# RUNS times each (default 10): start to a main window waiting for input, counted from the
# launch of `wine`, and a run of 1,000 x 1,000 words (WORDS x WORDS when given, with the
# process's peak memory); then the median and the worst of each.
# With "cold" the Wine server is stopped before each start, as when nothing of Wine runs yet.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}
cold=${2:-}
words=1000
if [[ $cold =~ ^[0-9]+$ ]]; then
    words=$cold
    cold=
fi
source script/windows/session.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target win32_run_bench -j2 >/dev/null
bench=build/windows/tests/stories/win32_run_bench.exe
out=$(mktemp)
for _ in $(seq "$runs"); do
    if [ "$cold" = cold ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    wine "$bench" start "$(date +%s%N)" </dev/null | tee -a "$out"
    [ "$cold" = cold ] || wine "$bench" run "$words" </dev/null | tee -a "$out"
done
summary() {  # label, sed expression picking one number per line, unit (ms)
    sed -n "$2" "$out" | sort -n | awk -v label="$1" -v unit="${3:-ms}" '
        { v[NR] = $1 }
        END { if (NR) printf "%s: median %d %s, worst %d %s (%d runs)\n", label,
              (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), unit, v[NR], unit, NR }'
}
summary "launch to the main window waiting for input" 's/.*launch to waiting \([0-9]*\) ms.*/\1/p'
summary "  of which Wine's start, launch to main()" 's/.*launch to main() \([0-9]*\) ms.*/\1/p'
summary "  of which the program, main() to waiting" 's/.*main() to the main window waiting for input \([0-9]*\) ms.*/\1/p'
summary "click on 开始合成 to 组合完成！" 's/.*"组合完成！" \([0-9]*\) ms.*/\1/p'
summary "longest gap between looks at the count label while running" \
    's/.*longest gap while running \([0-9]*\) ms.*/\1/p'
summary "last look while running to the box on the screen" 's/.*last look to the box \([0-9]*\) ms.*/\1/p'
summary "peak memory" 's/^memory: peak \([0-9]*\)\..*/\1/p' MiB
rm -f "$out"
