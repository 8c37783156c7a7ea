#!/usr/bin/env bash
# make-sandbox.sh DIR [BUILD]: a distribution diskette (DIR/floppy) and a hard disk
# (DIR/hd) to try INSTALL on. The diskette holds the built programs under the names
# the installer copies, small stand-ins for the suite's other files, release notes and
# a phone book; the hard disk has an AUTOEXEC.BAT with a PATH and a setup record.
set -euo pipefail

dir=${1:?usage: make-sandbox.sh DIR [BUILD]}
build=${2:-build}
floppy=$dir/floppy
hd=$dir/hd
mkdir -p "$floppy" "$hd/DOS" "$hd/UTIL" "$hd/QUILD"

crlf() { printf '%s\r\n' "$@"; }

# The programs this project builds, under their DOS names; stand-ins for the rest.
if [ -x "$build/bin/GLIMPSER" ]; then
    cp "$build/bin/GLIMPSER" "$floppy/GLIMPSER.EXE"
else
    crlf "GLIMPSER.EXE stand-in: build the name finder to get the real one" >"$floppy/GLIMPSER.EXE"
fi
if [ -x "$build/bin/QUILD" ]; then cp "$build/bin/QUILD" "$floppy/QUILD.EXE"; fi
for name in RNDL.COM DEFAULT.PBF RNDLHLP.BIN QUILDTUP.BIN; do
    crlf "$name: stand-in for a file of the suite that this project does not build" >"$floppy/$name"
done
crlf "RNDL: stand-in (a file with no extension)" >"$floppy/RNDL"
crlf "ADRLOAD.EXE: marks the distribution diskette" >"$floppy/ADRLOAD.EXE"
crlf "Letter layout for the phone book manager" >"$floppy/LETTER.PDV"
crlf "Label layout for the phone book manager" >"$floppy/LABEL.PDV"
crlf "RONDELLA" "" "The phone book manager, the name finder and the selector." >"$floppy/RONDELLA.DOC"
crlf "Read INFO.TXT for the changes in this release." >"$floppy/READ.ME"

{
    crlf "This release brings the following changes."
    crlf ""
    for n in $(seq 1 12); do
        crlf "  $n. Change number $n of this release, described in one line."
    done
    crlf ""
    crlf "Installation"
    crlf ""
    crlf "  The installer copies the files into the directory you choose"
    crlf "  (\\QUILD unless you change it), writes RONDELLA.BAT and ASKIT.BAT"
    crlf "  into the first directory of your PATH, and enables the help"
    crlf "  utility, the phone book manager, DOS access and the setup utility"
    crlf "  in the selector's setup record."
    crlf ""
    crlf "Finding a name"
    crlf ""
    crlf "  Type ASKIT and a name, for example ASKIT SMITH, from any directory."
    crlf "  Without a name, the name finder asks for one."
    crlf ""
    crlf "End of the release notes."
} >"$floppy/INFO.TXT"

# The phone book in its default layout: ten lines an entry, no descriptor.
entry() { crlf "$@"; }
{
    entry "Smith" "Anna" "12 Mill Lane" "Springfield" "IL 62701" "217-555-0101" "Friend" "217-555-0199" "anna@example.com" "Birthday in May"
    entry "Jones" "Robert" "4 Harbour Road" "Portland" "OR 97201" "503-555-0142" "Work" "503-555-0143" "bob@example.com" "Project lead"
    entry "Garcia" "Maria" "77 Oak Street" "Austin" "TX 73301" "512-555-0177" "Family" "512-555-0178" "maria@example.com" "Cousin"
    entry "Smithson" "Walter" "1 Station Road" "Springfield" "IL 62702" "217-555-0123" "Work" "" "" "Night shift"
    entry "Nguyen" "Linh" "230 Lake View" "Madison" "WI 53703" "608-555-0160" "Club" "608-555-0161" "" "Chess club"
} >"$floppy/ADDRESS.PBK"

# The hard disk: a PATH for the batch files, and what an earlier installation left in
# \QUILD: a setup record the installer updates, and the selector and the name finder,
# which it replaces (a copy over a file keeps the file's host permissions, so they stay
# runnable).
if [ -x "$build/bin/QUILD" ]; then cp "$build/bin/QUILD" "$hd/QUILD/QUILD.EXE"; fi
if [ -x "$build/bin/GLIMPSER" ]; then cp "$build/bin/GLIMPSER" "$hd/QUILD/GLIMPSER.EXE"; fi
printf '@ECHO OFF\r\nPATH C:\\DOS;C:\\UTIL\r\n' >"$hd/AUTOEXEC.BAT"
{
    # colour display; scheme colours; byte 9; clock on; blank after 5 minutes
    printf '\001\007\000\017\001\016\001\017\004\000\001\005'
    head -c 87 /dev/zero   # bytes 12-98
    printf '\000'          # 99: inverting mouse cursor
    head -c 9 /dev/zero    # 100-108: no slot enabled yet
} >"$hd/QUILD/SELPREFS.DAT"
