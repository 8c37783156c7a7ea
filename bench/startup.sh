#!/usr/bin/env bash
# What a short run costs: GLIMPSER on a one-entry phone book beside grep -F -i -c on the
# same file, and COMMAND /C ECHO hi beside sh -c 'echo hi', standard output not a
# terminal. Each ratio is of figures measured side by side in one run; "processor" is
# user plus system time. Prints figures; fails only when a tool or a program is missing.
#   BUILD_DIR=build-x bash bench/startup.sh      (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/${BUILD_DIR:-build}/bin
runs=${RUNS:-300}

command -v hyperfine >/dev/null || { echo "startup: hyperfine is missing" >&2; exit 1; }
for program in GLIMPSER COMMAND; do
    [ -x "$bin/$program" ] || { echo "startup: no $bin/$program (build first)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Smith\r\nAnn\r\nstreet\r\ncity\r\nstate\r\nzip\r\ncountry\r\n555-0100\r\n\r\nnote\r\n' > "$work/ONE.PBK"

# pair NAME COMMAND OTHER-NAME OTHER-COMMAND: both timed, then the first over the second.
pair() {
    hyperfine -N -i --style none --warmup 20 --runs "$runs" --export-csv "$work/times.csv" \
        -n "$1" "$2" -n "$3" "$4" >/dev/null 2>"$work/hyperfine.txt" ||
        { cat "$work/hyperfine.txt" >&2; exit 1; }
    awk -F, -v a="$1" -v b="$3" '
        NR > 1 { median[$1] = $4; cpu[$1] = $5 + $6
                 printf "  %-24s %6.2f ms elapsed (median), %6.2f ms processor (mean)\n", $1, $4 * 1000, ($5 + $6) * 1000 }
        END { printf "  %s / %s: elapsed %.2f, processor %.2f   (goal: at most 1.00)\n",
                     a, b, median[a] / median[b], cpu[a] / cpu[b] }' "$work/times.csv"
}

cd "$work"
echo "GLIMPSER on a one-entry phone book:"
pair GLIMPSER "$bin/GLIMPSER smith ONE.PBK" "grep -F -i -c" "grep -F -i -c smith ONE.PBK"
echo "COMMAND running one internal command:"
pair "COMMAND /C ECHO hi" "$bin/COMMAND /C ECHO hi" "sh -c 'echo hi'" "sh -c 'echo hi'"
