#!/usr/bin/env bash
# GLIMPSER's full scan of a phone book that holds no match, beside grep -F -i -c on the
# same file, and GLIMPSER's peak memory for that file and one ten times smaller.
# Prints figures; fails only when a tool or the program is missing.
#   BUILD_DIR=build-x bash bench/glimpser_scan.sh      (default: build)
#   ENTRIES=200000 bash bench/glimpser_scan.sh          (default: 1000000)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
glimpser=${GLIMPSER:-$root/${BUILD_DIR:-build}/bin/GLIMPSER}
entries=${ENTRIES:-1000000}
search=ZQXJV

for tool in hyperfine awk grep /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "glimpser_scan: $tool is missing" >&2; exit 1; }
done
[ -x "$glimpser" ] || { echo "glimpser_scan: no $glimpser (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A default-layout phone book: ten CR LF lines an entry, about 100 bytes.
generate() {
    awk -v n="$1" 'BEGIN {
        split("Miller Baker Carter Dawson Ellis Foster Grant Hughes Irwin Jordan", last, " ");
        split("Anna Bert Carla Dirk Edna Fritz Greta Hans Ines Jonas", first, " ");
        for (i = 0; i < n; i++) {
            printf "%s%d\r\n%s\r\n%d Elm St\r\nOakdale\r\nOH\r\n%05d\r\nUSA\r\n555-%04d\r\n555-%04d\r\nn\r\n",
                last[i % 10 + 1], i, first[int(i / 10) % 10 + 1], i % 9999, i % 100000,
                i % 10000, (i * 7) % 10000;
        }
    }' > "$2"
}

peak_kib() {
    /usr/bin/time -f '%M' "$glimpser" "$search" "$1" </dev/null >/dev/null 2>"$work/time.txt"
    tail -1 "$work/time.txt"
}

big=$work/BIG.PBK
small=$work/SMALL.PBK
generate "$entries" "$big"
generate $((entries / 10)) "$small"
echo "phone book: $entries entries, $(($(stat -c %s "$big") / 1000000)) MB; $((entries / 10)) entries, $(($(stat -c %s "$small") / 1000000)) MB"

# GLIMPSER ends with "No entries found" and exit status 0; its screen dump goes to a file.
"$glimpser" "$search" "$big" </dev/null >"$work/dump.txt"
grep -q "No entries found by this search" "$work/dump.txt" ||
    { echo "glimpser_scan: unexpected screen:" >&2; cat "$work/dump.txt" >&2; exit 1; }

hyperfine --style basic --warmup 2 --runs 10 --export-json "$work/times.json" \
    -n GLIMPSER "'$glimpser' $search '$big' </dev/null >'$work/dump.txt'" \
    -n "grep -F -i -c" "grep -F -i -c $search '$big' || true"

read -r glimpser_s grep_s < <(awk '/"mean"/ { gsub(/[",]/, "", $2); printf "%s ", $2 } END { print "" }' "$work/times.json")
awk -v g="$glimpser_s" -v r="$grep_s" 'BEGIN {
    printf "mean: GLIMPSER %.3f s, grep %.3f s, ratio %.2f (goal: at most 1.00)\n", g, r, g / r }'

big_kib=$(peak_kib "$big")
small_kib=$(peak_kib "$small")
echo "peak memory: GLIMPSER $big_kib KiB on $entries entries, $small_kib KiB on $((entries / 10)) entries," \
     "difference $((big_kib - small_kib)) KiB (goal: within 1024 KiB)"
