#!/usr/bin/env bash
# Copy-to-capture latency and a burst of copies, on X11 and on Wayland, on this machine.
#
# For each session, the clipboard monitor as the program runs it (the
# zazirev_clipboard_burst_probe test program): X11 on an Xvfb server of its own with xclip as the
# copying program; Wayland on a headless sway of its own (run as "nobody" when started as root)
# through data-control, with wl-copy. Latency: 20 copies 300 ms apart, from the start of the
# copying program to the capture (median and largest, in ms). Burst: COUNT copies 5 ms apart.
#
#   scripts/measure-capture-sessions.sh [BUILD_DIR] [COUNT]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
count="${2:-200}"
probe="$build/tests/clipboard/zazirev_clipboard_burst_probe"
[[ -x "$probe" ]] || { echo "missing $probe: build zazirev_clipboard_burst_probe" >&2; exit 1; }
work="$(mktemp -d)"
sway_pid=""
cleanup() {
    [[ -n "$sway_pid" ]] && kill "$sway_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

now_ns() { date +%s%N; }

# run_probe LABEL COPY_COMMAND: latency, then burst, with COPY_COMMAND reading the text on stdin.
run_probe() {
    local label="$1" copy="$2" out="$work/$1.out" i
    : >"$out"
    "$probe" $((20 + count)) --times >"$out" 2>"$work/$label.err" &
    local pid=$!
    until grep -q ready "$out"; do sleep 0.05; done
    : >"$work/$label.starts"
    for i in $(seq -w 1 20); do
        echo "$(now_ns) lat-$i" >>"$work/$label.starts"
        printf 'lat-%s' "$i" | $copy >/dev/null 2>&1
        sleep 0.3
    done
    for i in $(seq -w 1 "$count"); do
        printf 'burst-%s' "$i" | $copy >/dev/null 2>&1
        sleep 0.005
    done
    wait "$pid"
    python3 - "$work/$label.starts" "$out" "$label" "$count" <<'PY'
import sys, statistics
starts = dict(reversed(l.split()) for l in open(sys.argv[1]))
caught, burst = {}, []
for line in open(sys.argv[2]):
    p = line.split()
    if p[0] == "at" and p[2].startswith("lat-"): caught[p[2]] = int(p[1])
    elif p[0] == "at": burst.append(p[2])
lat = [(caught[t] - int(s)) / 1e6 for t, s in starts.items() if t in caught]
ordered = burst == sorted(set(burst))
print(f"{sys.argv[3]}: latency median {statistics.median(lat):.1f} ms, max {max(lat):.1f} ms "
      f"({len(lat)}/20 captured); burst {len(burst)} of {sys.argv[4]} captured, "
      f"{int(sys.argv[4]) - len(burst)} missed, in order and once each: {ordered}")
PY
}

if [[ -z "${ZAZIREV_SESSION_INNER:-}" ]]; then
    # X11
    ZAZIREV_SESSION_INNER=x11 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        "$0" "$build" "$count"
    # Wayland
    rt="$work/runtime"
    mkdir -m 700 "$rt"
    as_sway=()
    if [[ "$(id -u)" -eq 0 ]]; then
        chown 65534:65534 "$rt" "$work"
        as_sway=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    env -i PATH="$PATH" HOME="$rt" XDG_RUNTIME_DIR="$rt" WLR_BACKENDS=headless \
        WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as_sway[@]}" sway -c /dev/null \
        >/dev/null 2>"$work/sway.log" &
    sway_pid=$!
    until [[ -S "$rt/wayland-1" ]]; do sleep 0.05; done
    ZAZIREV_SESSION_INNER=wayland XDG_RUNTIME_DIR="$rt" WAYLAND_DISPLAY=wayland-1 \
        QT_QPA_PLATFORM=offscreen "$0" "$build" "$count"
    exit 0
fi

case "$ZAZIREV_SESSION_INNER" in
    x11) QT_QPA_PLATFORM=xcb run_probe x11 "xclip -selection clipboard -i" ;;
    wayland) run_probe wayland wl-copy ;;
esac
