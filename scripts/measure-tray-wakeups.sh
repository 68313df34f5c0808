#!/usr/bin/env bash
# Wake-ups per second of the idle program, with its tray icon animating and with it hidden.
#
# Starts the built zazirev on an Xvfb server of its own, with openbox as the window manager and
# trayer as the tray host, and a throwaway HOME (a first run: monitoring on, "Minimize to tray"
# ticked). For each state it counts the context switches of all the program's threads
# (voluntary + involuntary, from /proc/<pid>/task/*/status) over SECONDS and prints them per
# second (threads that start or end meanwhile are left out):
#   window shown, monitoring      - the tray icon is not in the tray, so it does not animate
#   in the tray, monitoring       - the icon animates, one frame every 110 ms
#   in the tray, stopped          - the icon shows its first frame, still
#
#   scripts/measure-tray-wakeups.sh [BUILD_DIR] [SECONDS]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
seconds="${2:-10}"
binary="$build/zazirev"
[[ -x "$binary" ]] || { echo "missing $binary: build the target zazirev first" >&2; exit 1; }
for tool in xdotool openbox trayer; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/install-deps.sh)" >&2; exit 1; }
done

if [[ -z "${ZAZIREV_WAKEUPS_INNER:-}" ]]; then
    exec env ZAZIREV_WAKEUPS_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        "$0" "$build" "$seconds"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

openbox >/dev/null 2>&1 & pids+=($!)
trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
    >/dev/null 2>&1 & pids+=($!)
mkdir -p "$work/home/.config" "$work/home/Documents"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
    "$binary" >/dev/null 2>&1 & app=$!
pids+=("$app")

wait_for() {  # wait_for NAME_REGEX: the id of the first visible window so named
    local id=""
    for _ in $(seq 300); do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" && [[ -n "$id" ]] && break
        sleep 0.1
    done
    [[ -n "$id" ]] || { echo "no window named $1" >&2; exit 1; }
    echo "$id"
}

wait_for_icon() {  # the program's only shown window while it is in the tray
    local id=""
    for _ in $(seq 300); do
        id="$(xdotool search --onlyvisible --class zazirev 2>/dev/null | head -1)" && [[ -n "$id" ]] && break
        sleep 0.1
    done
    [[ -n "$id" ]] || { echo "no tray icon" >&2; exit 1; }
    echo "$id"
}

switches() {  # "thread switches" for each of the program's threads
    local task
    for task in /proc/"$app"/task/*; do
        awk -v t="${task##*/}" '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 }
            END { print t, n }' "$task/status" 2>/dev/null || true
    done
}

measure() {  # measure LABEL: switches per second over the threads that live throughout
    sleep 2  # let the change settle
    switches >"$work/before"
    sleep "$seconds"
    switches >"$work/after"
    awk -v label="$1" -v s="$seconds" '
        NR == FNR { before[$1] = $2; next }
        ($1 in before) { n += $2 - before[$1] }
        END { printf "%-32s %7.1f wake-ups/s\n", label, n / s }' "$work/before" "$work/after"
    if [[ -n "${ZAZIREV_WAKEUPS_THREADS:-}" ]]; then  # per thread, by name
        join "$work/before" "$work/after" | while read -r tid b a; do
            echo "    $(cat /proc/"$app"/task/"$tid"/comm 2>/dev/null) $(( (a - b) / seconds ))/s"
        done
    fi
}

welcome="$(wait_for '^Zazirev$')"
xdotool windowactivate --sync "$welcome" key Return
main="$(wait_for 'clipboard monitor utility')"

measure "window shown, monitoring"
xdotool windowminimize --sync "$main"
measure "in the tray, monitoring"

# Stop from the icon's menu: the first enabled entry while monitoring.
icon="$(wait_for_icon)"
xdotool mousemove --window "$icon" 8 8 mousedown 3
sleep 0.5
xdotool mouseup 3 key Down Return
measure "in the tray, stopped"
