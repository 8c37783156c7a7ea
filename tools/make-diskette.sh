#!/bin/sh
# make-diskette.sh OUT SOURCE [NAME=FILE]...: the distribution diskette as the folder
# OUT, from the texts and layouts in SOURCE (the diskette/ folder of this tree) and
# the built programs given as NAME=FILE (QUILD.EXE=build/bin/QUILD ...). A NAME=FILE
# for one of the texts replaces the one made from SOURCE. Every name INSTALL copies
# is on it; a program that was not built is a short text saying so.
set -eu

out=${1:?usage: make-diskette.sh OUT SOURCE [NAME=FILE]...}
src=${2:?usage: make-diskette.sh OUT SOURCE [NAME=FILE]...}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
new=$out.new
rm -rf "$new"
mkdir -p "$new"

crlf() { awk '{ printf "%s\r\n", $0 }' "$@"; }
descriptor() { awk -f "$here/phone-book-descriptor.awk" "$1"; }

crlf "$src/help-topics.txt" >"$new/QUILDTUP.BIN"
crlf "$src/rndl-help.txt" >"$new/RNDLHLP.BIN"
crlf "$src/release-notes.txt" >"$new/INFO.TXT"
crlf "$src/read-me.txt" >"$new/READ.ME"
crlf "$src/manual.txt" >"$new/RONDELLA.DOC"
descriptor "$src/default.layout" >"$new/DEFAULT.PBF"
descriptor "$src/business.layout" >"$new/BUSINESS.PDV"
descriptor "$src/family.layout" >"$new/FAMILY.PDV"
{
    descriptor "$src/address.layout"
    awk -v count=300 -f "$here/sample-phone-book.awk"
} >"$new/ADDRESS.PBK"
printf 'ADRLOAD.EXE marks the RONDELLA distribution diskette for INSTALL.\r\n' >"$new/ADRLOAD.EXE"

for given in "$@"; do
    name=${given%%=*}
    file=${given#*=}
    cp "$file" "$new/$name"
    chmod a+r "$new/$name"
done
# INSTALL copies these whatever happens; one that was not built says so
for name in RNDL.COM GLIMPSER.EXE QUILD.EXE; do
    [ -e "$new/$name" ] ||
        printf '%s: this program was not built with the diskette.\r\n' "$name" >"$new/$name"
done

# RNDL: the release's file list, every other file with its size in bytes
{
    printf 'RONDELLA release 1.2: the files of the distribution diskette\r\n'
    for file in "$new"/*; do
        name=$(basename "$file")
        [ "$name" = RNDL ] && continue
        printf '%-12s %8s\r\n' "$name" "$(wc -c <"$file" | tr -d ' ')"
    done
} >"$new/RNDL"

rm -rf "$out"
mv "$new" "$out"
