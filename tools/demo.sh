#!/usr/bin/env bash
# demo.sh [BUILD]: installs the suite from the build's diskette onto a sandbox hard
# disk under ./demo, in this terminal, shows what it installed, and offers to start
# the installed selector.
set -euo pipefail

cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
demo=$PWD/demo
rm -rf "$demo"
tools/make-sandbox.sh "$demo" "$build"

cat <<TEXT
A sandbox is ready under ./demo:
  demo/floppy  the distribution diskette, drive A: (INSTALL starts there)
  demo/hd      the hard disk, drive C:, whose AUTOEXEC.BAT has a PATH line;
               C:\QUILD holds the selector, the setup utility and the help
               utility, and the setup record the setup utility made

INSTALL C: runs now. Answer Y, then edit or accept the installation directory
(\\QUILD) and the directory for the batch files (C:\\DOS\\) with letters, digits,
":" and "\\", Backspace, Home, End and the arrows; Enter accepts. Ctrl-C aborts.

Press Enter to start.
TEXT
# The programs need 80 columns and 24 rows (25 show the whole screen); a smaller
# terminal gets only a request to enlarge it, and the text of the last screen at the end.
if size=$(stty size 2>/dev/null); then
    rows=${size% *}
    columns=${size#* }
    if [ "$columns" -lt 80 ] || [ "$rows" -lt 24 ]; then
        echo
        echo "This terminal is $columns x $rows; the suite needs at least 80 x 24 (80 x 25 shows"
        echo "the whole screen). Enlarge it before going on, or the programs will only ask for it."
    fi
fi
read -r _ || true

status=0
(
    cd "$demo/floppy"
    DOS_DRIVES="A=$demo/floppy;C=$demo/hd" COMSPEC="$build/bin/COMMAND" "$build/bin/INSTALL" C:
) || status=$?

echo
echo "INSTALL ended with exit status $status. The hard disk now holds:"
(cd "$demo/hd" && find . -type f | sed 's|^\./|  C:\\|; s|/|\\|g' | sort)
for batch in "$demo"/hd/DOS/*.BAT "$demo"/hd/*.BAT; do
    case $batch in *AUTOEXEC.BAT|*'*'*) continue ;; esac
    [ -f "$batch" ] || continue
    echo
    echo "== $(basename "$batch")"
    tr -d '\r' <"$batch"
    echo
done
echo
echo "== AUTOEXEC.BAT"
tr -d '\r' <"$demo/hd/AUTOEXEC.BAT"
record=$(find "$demo/hd" -maxdepth 2 -iname selprefs.dat | head -1)
if [ -n "$record" ]; then
    echo
    echo "Menu slots enabled in $(basename "$record") (bytes 100-108):"
    echo "  $(od -An -tu1 -j100 -N9 "$record" | tr -s ' ' | sed 's/^ //')"
fi

# The selector runs from its installation directory, where its setup record is.
drives="A=$demo/floppy;C=$demo/hd"
quild_dir=$demo/hd/QUILD
batch_dir=$(find "$demo/hd" -maxdepth 3 -name ASKIT.BAT -printf '%h\n' | head -1)
batch_dos='C:\DOS'
if [ -n "$batch_dir" ]; then
    rel=${batch_dir#"$demo/hd"}
    batch_dos="C:${rel:-/}"
    batch_dos=${batch_dos//\//\\}
fi
if [ "$status" -eq 0 ] && [ -x "$quild_dir/QUILD.EXE" ] && [ -f "$quild_dir/SELPREFS.DAT" ]; then
    echo
    echo "QUILD can start now in C:\\QUILD. A function key chooses its entry, the same"
    echo "key again runs it: F1 help, F2 the phone book manager, F9 the setup utility,"
    echo "F8 DOS Access, where ASKIT SMITH finds a name and EXIT comes back to the menu."
    echo "Esc quits."
    printf 'Start the installed QUILD now? [Y/n] '
    answer=n
    read -r answer || answer=n
    case $answer in
    [nN]*) ;;
    # PATH is the DOS one, as AUTOEXEC.BAT would set it, so that DOS Access finds ASKIT.
    *) (cd "$quild_dir" && DOS_DRIVES="$drives" COMSPEC="$build/bin/COMMAND" PATH="$batch_dos" ./QUILD.EXE) || true ;;
    esac
fi
cat <<TEXT

To find a name in the installed phone book, start the command interpreter on
the same drives, with the batch files' directory as its PATH, and type
ASKIT SMITH at its prompt (EXIT leaves it):
  cd $demo/hd
  DOS_DRIVES='$drives' PATH='$batch_dos' \\
      $build/bin/COMMAND
TEXT
exit "$status"
