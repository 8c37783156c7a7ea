#!/usr/bin/env bash
# RNDL on a phone book of a million entries, beside what the same work costs elsewhere:
# the time to its first Browse screen against GLIMPSER's full scan of the file (and,
# for the record, the time until the first key is answered, which waits for the whole
# list to be put in order), the time one edit adds against cp of the file, and its
# peak memory against the file's size. Prints figures; fails only when a tool or a
# program is missing.
#   BUILD_DIR=build-x bash bench/rndl_book.sh     (default: build)
#   ENTRIES=200000 bash bench/rndl_book.sh         (default: 1000000)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/${BUILD_DIR:-build}/bin
entries=${ENTRIES:-1000000}

for tool in hyperfine awk /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "rndl_book: $tool is missing" >&2; exit 1; }
done
for program in RNDL GLIMPSER; do
    [ -x "$bin/$program" ] || { echo "rndl_book: no $bin/$program (build first)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The scan benchmark's phone book.
awk -v n="$entries" -f "$root/bench/phone_book.awk" > "$work/BASE.PBK"
cp "$work/BASE.PBK" "$work/BOOK.PBK"
size=$(stat -c %s "$work/BASE.PBK")
echo "phone book: $entries entries, $((size / 1000000)) MB"

export DOS_DRIVES="C=$work"
cd "$work"
# Every key costs the same click and pause whatever the book, so each figure is the
# difference of two runs with the same keys: on the big book and on one of one entry
# (the first screen), and with F10 writing the edit and with Esc dropping it (the edit).
head -c "$(awk 'NR <= 10 { n += length($0) + 1 } END { print n }' BASE.PBK)" BASE.PBK > ONE.PBK
# No keys: RNDL draws its first Browse screen and ends at the end of its input.
first_screen="'$bin/RNDL' BOOK.PBK </dev/null >/dev/null"
tiny_screen="'$bin/RNDL' ONE.PBK </dev/null >/dev/null"
# One Down key: the whole list is put in order before the key moves the highlight.
printf '\0\x50' > "$work/down.keys"
first_key="'$bin/RNDL' BOOK.PBK <'$work/down.keys' >/dev/null"
tiny_key="'$bin/RNDL' ONE.PBK <'$work/down.keys' >/dev/null"
# F7 edits the first entry of the list: its last name loses its last letter and gets Q.
printf '\0\x41\r\bQ\r\0\x44' > "$work/edit.keys"
printf '\0\x41\r\bQ\r\033' > "$work/dropped.keys"
one_edit="'$bin/RNDL' BOOK.PBK <'$work/edit.keys' >/dev/null"
no_edit="'$bin/RNDL' BOOK.PBK <'$work/dropped.keys' >/dev/null"

"$bin/RNDL" BOOK.PBK <"$work/edit.keys" >/dev/null
cmp -s BASE.PBK BOOK.PBK && { echo "rndl_book: the edit was not written" >&2; exit 1; }

hyperfine --style basic --warmup 1 --runs 5 --export-json "$work/times.json" \
    --prepare "cp '$work/BASE.PBK' '$work/BOOK.PBK'" \
    -n "RNDL first screen" "$first_screen" \
    -n "RNDL on one entry" "$tiny_screen" \
    -n "RNDL first key" "$first_key" \
    -n "RNDL first key on one entry" "$tiny_key" \
    -n "RNDL one edit" "$one_edit" \
    -n "RNDL edit dropped" "$no_edit" \
    -n "GLIMPSER scan" "'$bin/GLIMPSER' ZQXJV BOOK.PBK </dev/null >/dev/null" \
    -n "cp" "cp '$work/BASE.PBK' '$work/COPY.PBK'"

read -r screen_s tiny_s key_s tiny_key_s edit_s dropped_s scan_s cp_s < <(awk '/"mean"/ { gsub(/[",]/, "", $2); printf "%s ", $2 } END { print "" }' "$work/times.json")
cp "$work/BASE.PBK" "$work/BOOK.PBK"
# With a key, so the peak includes putting the whole list in order.
/usr/bin/time -f '%M' "$bin/RNDL" BOOK.PBK <"$work/down.keys" >/dev/null 2>"$work/time.txt"
peak_kib=$(tail -1 "$work/time.txt")

awk -v s="$screen_s" -v t="$tiny_s" -v k="$key_s" -v tk="$tiny_key_s" -v e="$edit_s" -v d="$dropped_s" -v g="$scan_s" -v c="$cp_s" -v kib="$peak_kib" -v size="$size" -v n="$entries" 'BEGIN {
    screen = s - t
    edit = e - d
    printf "first Browse screen %.3f s (a run %.3f s, less %.3f s on one entry), GLIMPSER scan %.3f s: ratio %.2f (goal: at most 3)\n",
        screen, s, t, g, screen / g
    printf "first key answered %.3f s (a run %.3f s, less %.3f s on one entry)\n", k - tk, k, tk
    printf "one edit %.3f s (a run %.3f s, less %.3f s with the same keys unwritten), cp %.3f s: ratio %.2f (goal: at most 2)\n",
        edit, e, d, c, edit / c
    goal = size + 32 * n
    printf "peak memory %d KiB, file %d KiB + 32 bytes an entry = %d KiB: ratio %.2f (goal: at most 1)\n",
        kib, size / 1024, goal / 1024, kib * 1024 / goal
}'
