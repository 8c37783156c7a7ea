#!/usr/bin/env bash
# COPY of a large file beside cp followed by an fsync of the copy (COPY makes its
# target durable before it takes the old one's place, so that is the fair measure).
# The ratio is of figures measured side by side in one run. Prints figures; fails only
# when a tool or the program is missing.
#   BUILD_DIR=build-x SIZE_MB=256 bash bench/copy_speed.sh      (defaults: build, 256)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/${BUILD_DIR:-build}/bin
size=${SIZE_MB:-256}
runs=${RUNS:-10}

command -v hyperfine >/dev/null || { echo "copy_speed: hyperfine is missing" >&2; exit 1; }
[ -x "$bin/COMMAND" ] || { echo "copy_speed: no $bin/COMMAND (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/a" "$work/c"
head -c "$((size * 1024 * 1024))" /dev/urandom > "$work/a/BIG.DAT"

cd "$work"
hyperfine -N -i --style none --warmup 2 --runs "$runs" --export-csv "$work/times.csv" \
    -n "COPY" "env DOS_DRIVES=A=$work/a;C=$work/c $bin/COMMAND /C COPY A:\\BIG.DAT C:\\" \
    -n "cp + fsync" "sh -c 'cp a/BIG.DAT c/cp.dat && sync c/cp.dat'" >/dev/null 2>"$work/hyperfine.txt" ||
    { cat "$work/hyperfine.txt" >&2; exit 1; }
echo "COPY of a ${size} MiB file:"
awk -F, '
    NR > 1 { median[$1] = $4; printf "  %-12s %8.1f ms elapsed (median)\n", $1, $4 * 1000 }
    END { printf "  COPY / cp + fsync: %.2f   (goal: at most 1.00)\n", median["COPY"] / median["cp + fsync"] }' \
    "$work/times.csv"
