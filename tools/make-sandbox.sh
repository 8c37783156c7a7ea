#!/usr/bin/env bash
# make-sandbox.sh DIR [BUILD]: a distribution diskette (DIR/floppy, a copy of the
# build's diskette) and a hard disk (DIR/hd) to try INSTALL on. The hard disk has an
# AUTOEXEC.BAT with a PATH and the selector set up in \QUILD: QUILD.EXE, KNOBS.EXE and
# HELP.EXE, and the setup record that KNOBS makes with its defaults.
set -euo pipefail

dir=${1:?usage: make-sandbox.sh DIR [BUILD]}
build=${2:-build}
if [ ! -f "$build/diskette/ADRLOAD.EXE" ]; then
    echo "make-sandbox.sh: no diskette in $build/diskette; build it: cmake --build $build --target diskette" >&2
    exit 1
fi
floppy=$dir/floppy
hd=$dir/hd
rm -rf "$floppy"
mkdir -p "$hd/DOS" "$hd/UTIL" "$hd/QUILD"
cp -pR "$build/diskette" "$floppy"
printf '@ECHO OFF\r\nPATH C:\\DOS;C:\\UTIL\r\n' >"$hd/AUTOEXEC.BAT"

# The selector's own programs come before the phone book's installer, which only
# updates an installed selector.
for program in QUILD.EXE KNOBS.EXE HELP.EXE; do
    cp -p "$floppy/$program" "$hd/QUILD/$program"
done
# F10 at once: KNOBS saves its defaults as a new SELPREFS.DAT
(cd "$hd/QUILD" && printf '\0\104' | DOS_DRIVES="C=$hd" DOS_SOUND=off ./KNOBS.EXE >/dev/null)
