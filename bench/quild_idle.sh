#!/bin/sh
# What QUILD costs while it waits at its menu with the clock shown: processor time,
# bytes sent to the terminal for each minute the clock moves on, and the size of a
# whole screen. Prints figures; never fails on them.
#
#   bench/quild_idle.sh [seconds]     (default 60)
#
# QUILD is build/bin/QUILD, or the one named by QUILD_BIN.
set -u

seconds=${1:-60}
here=$(cd "$(dirname "$0")/.." && pwd)
quild=${QUILD_BIN:-$here/build/bin/QUILD}
[ -x "$quild" ] || { echo "no QUILD at $quild (build first)"; exit 0; }
command -v tmux >/dev/null 2>&1 || { echo "tmux is needed"; exit 0; }

work=$(mktemp -d)
socket=$work/tmux.sock
trap 'tmux -S "$socket" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT INT TERM

# The 109-byte setup record: colour display, clock on, blanking after the given
# minutes (0: never), the inverting mouse cursor and the installer's four applications.
write_record() {
    {
        printf '\001\007\000\017\001\000\007\016\004\000\001'  # bytes 0-10
        printf "\\$(printf '%03o' "$1")"                         # 11: blank delay
        head -c 87 /dev/zero                                    # 12-98
        printf '\000'                                            # 99: mouse cursor
        printf '\001\001\000\000\000\000\000\001\001'              # 100-108: slots 0, 1, 7, 8
    } > "$work/SELPREFS.DAT"
    [ "$(wc -c < "$work/SELPREFS.DAT")" -eq 109 ] || { echo "quild_idle: setup record is not 109 bytes"; exit 1; }
}
write_record 0

# Starts QUILD in a fresh 80 x 25 session with its output copied to a log; prints
# the QUILD process id.
start_session() {
    prefix=$1
    log=$2
    tmux -S "$socket" kill-server >/dev/null 2>&1
    {
        echo '#!/bin/sh'
        echo "echo \$\$ > '$work/pid'"
        echo "DOS_SOUND=off exec $prefix '$quild'"
    } > "$work/run.sh"
    chmod +x "$work/run.sh"
    tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" "$work/run.sh"
    tmux -S "$socket" set-option -g status off >/dev/null
    : > "$log"
    tmux -S "$socket" pipe-pane -o -t 0 "cat >> '$log'"
    # A busy machine may take seconds to start the session; every figure waits for it.
    tries=0
    while [ ! -s "$work/pid" ] && [ $tries -lt 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ -s "$work/pid" ] || { echo "quild_idle: QUILD did not start" >&2; exit 1; }
    cat "$work/pid"
}

# Nanoseconds the process has run on a processor: the scheduler's own count, not the
# 10 ms ticks of /proc/PID/stat, which read 0 for a program that sleeps as it should.
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }

bytes_of() { wc -c < "$1" | tr -d ' '; }

# 1. Idle for the given time, at the host's own pace.
rm -f "$work/pid"
pid=$(start_session "" "$work/idle.log") || exit 1
sleep 1
first_screen=$(bytes_of "$work/idle.log")
ns_before=$(cpu_ns "$pid")
sleep "$seconds"
ns_after=$(cpu_ns "$pid")
idle_ms=$(awk -v a="$ns_before" -v b="$ns_after" 'BEGIN { printf "%.2f", (b - a) / 1e6 }')

# 2. A whole screen: the terminal grows and the screen is drawn anew.
before=$(bytes_of "$work/idle.log")
tmux -S "$socket" resize-window -t 0 -x 81 -y 25
sleep 1
tmux -S "$socket" resize-window -t 0 -x 80 -y 25
sleep 1
redraw_bytes=$(( ($(bytes_of "$work/idle.log") - before) / 2 ))

# 3. Clock updates: a clock sixty times as fast, so a minute passes each second.
if command -v faketime >/dev/null 2>&1; then
    rm -f "$work/pid"
    start_session "faketime -f '@2026-12-20 09:30:00 x60'" "$work/clock.log" >/dev/null || exit 1
    sleep 1.5
    settled=$(bytes_of "$work/clock.log")
    minutes=8
    sleep $minutes
    per_minute=$(( ($(bytes_of "$work/clock.log") - settled) / minutes ))
    clock_figure="$per_minute bytes"

    # 4. Entering the blanker: blanking after a minute, the clock started three seconds
    # before the minute turns, so the blanker starts then; its first clock box is drawn
    # with it, its next move comes five seconds later. On a terminal type that erases in
    # the current colour (xterm's, as tmux does), the blank screen is one erase.
    # Under tmux's own type, which does not say it erases in colour, the blanks are sent.
    write_record 1
    blank_bytes() {
        rm -f "$work/pid"
        start_session "env TERM=$1 faketime -f '@2026-12-20 09:30:57'" "$work/blank.log" >/dev/null ||
            { echo "no figure"; return; }
        sleep 1.5
        settled=$(bytes_of "$work/blank.log")
        sleep 3
        echo "$(( $(bytes_of "$work/blank.log") - settled )) bytes"
    }
    blank_figure="$(blank_bytes xterm-256color) with TERM=xterm-256color; $(blank_bytes screen) with TERM=screen, whose terminfo says it cannot erase in colour, so the blanks are sent"
else
    clock_figure="(faketime not installed)"
    blank_figure="(faketime not installed)"
fi

echo "QUILD idle at the menu, clock shown, $seconds s:"
echo "  processor time:         $idle_ms ms   (goal: under $seconds ms, 60 ms a minute)"
echo "  bytes per clock minute: $clock_figure   (goal: at most 12)"
echo "  entering the blanker:   $blank_figure   (goal: under 300 where the terminal erases in colour, with the clock's minute)"
echo "  whole screen redrawn:   $redraw_bytes bytes   (goal: at most 8192)"
echo "  first screen, with terminal set-up: $first_screen bytes"
