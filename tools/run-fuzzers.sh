#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds each, from its seed corpus.
set -euo pipefail
build=$1
seconds=${2:-20}
status=0
for target in "$build"/bin/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    seeds="fuzz/corpus/${name#fuzz_}"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    echo "== $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "$corpus" >"$corpus.log" 2>&1; then
        tail -50 "$corpus.log"
        status=1
    else
        grep -E 'stat::number_of_executed_units|Done' "$corpus.log" | head -3
    fi
    rm -rf "$corpus" "$corpus.log"
done
exit $status
