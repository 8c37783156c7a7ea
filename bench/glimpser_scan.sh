#!/usr/bin/env bash
# GLIMPSER's full scan of a phone book that holds no match, beside a plain pass over the
# same file (read() in 1 MiB blocks and one memchr over every byte: bench/plain_pass.c)
# and beside grep, case-sensitive and not (and rg where it is installed); then
# GLIMPSER's peak memory on two books of different sizes. Each ratio is of figures
# measured side by side in one run; "processor" is user plus system time, which a busy
# machine disturbs less than the elapsed time. Prints figures; fails only when a tool
# or the program is missing.
#   BUILD_DIR=build-x bash bench/glimpser_scan.sh      (default: build)
#   BOOKS="200000" bash bench/glimpser_scan.sh          (default: "1000000 10000000")
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
glimpser=${GLIMPSER:-$root/${BUILD_DIR:-build}/bin/GLIMPSER}
books=${BOOKS:-1000000 10000000}
runs=${RUNS:-10}
search=ZQXJV

for tool in hyperfine awk grep cc /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "glimpser_scan: $tool is missing" >&2; exit 1; }
done
[ -x "$glimpser" ] || { echo "glimpser_scan: no $glimpser (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/plain_pass" "$root/bench/plain_pass.c"

generate() { awk -v n="$1" -f "$root/bench/phone_book.awk" > "$2"; }

peak_kib() {
    /usr/bin/time -f '%M' "$glimpser" "$search" "$1" </dev/null >/dev/null 2>"$work/time.txt"
    tail -1 "$work/time.txt"
}

# ratio NAME: GLIMPSER's figures over NAME's, from the last hyperfine table.
ratio() {
    awk -F, -v other="$1" -v goal="$2" '
        NR > 1 { mean[$1] = $4; cpu[$1] = $5 + $6 }
        END {
            printf "  GLIMPSER / %-16s elapsed %.2f, processor %.2f%s\n", other,
                mean["GLIMPSER"] / mean[other], cpu["GLIMPSER"] / cpu[other],
                goal == "" ? "" : "   (goal: at most " goal ")"
        }' "$work/times.csv"
}

for entries in $books; do
    book=$work/BOOK$entries.PBK
    generate "$entries" "$book"
    echo "phone book: $entries entries, $(($(stat -c %s "$book") / 1000000)) MB"

    # GLIMPSER ends with "No entries found" and exit status 0; its screen dump goes to a file.
    "$glimpser" "$search" "$book" </dev/null >"$work/dump.txt"
    grep -q "No entries found by this search" "$work/dump.txt" ||
        { echo "glimpser_scan: unexpected screen:" >&2; cat "$work/dump.txt" >&2; exit 1; }

    commands=(-n GLIMPSER "$glimpser $search $book"
              -n "plain pass" "$work/plain_pass $book"
              -n "grep -F -i -c" "grep -F -i -c $search $book"
              -n "grep -F -c" "grep -F -c $search $book")
    if command -v rg >/dev/null; then
        commands+=(-n "rg -F -i -c" "rg -F -i -c $search $book" -n "rg -F -c" "rg -F -c $search $book")
    fi
    hyperfine -N -i --style none --warmup 2 --runs "$runs" --export-csv "$work/times.csv" "${commands[@]}" \
        >/dev/null 2>"$work/hyperfine.txt" || { cat "$work/hyperfine.txt" >&2; exit 1; }
    awk -F, 'NR > 1 { printf "  %-16s %7.1f ms elapsed (median), %7.1f ms processor (mean)\n", $1, $4 * 1000, ($5 + $6) * 1000 }' \
        "$work/times.csv"
    ratio "plain pass" 1.15
    ratio "grep -F -i -c" 1.00
    ratio "grep -F -c" ""
    if command -v rg >/dev/null; then
        ratio "rg -F -i -c" 1.00
        ratio "rg -F -c" ""
    fi
    peak=$(peak_kib "$book")
    echo "  peak memory: $peak KiB"
    peaks+=("$peak")
    rm -f "$book"
done

set -- $books
if [ $# -ge 2 ]; then
    echo "peak memory difference between $1 and ${!#} entries: $((peaks[-1] - peaks[0])) KiB (goal: within 1024 KiB)"
fi
