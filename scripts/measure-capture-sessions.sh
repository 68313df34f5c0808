#!/usr/bin/env bash
# Copy-to-capture latency and a burst of copies, on X11 and on Wayland, on this machine.
#
# For each session, the clipboard monitor as the program runs it (the
# zazirev_clipboard_burst_probe test program): X11 on an Xvfb server of its own with xclip as the
# copying program; Wayland on a headless sway of its own (run as "nobody" when started as root)
# through data-control, with wl-copy. Latency: 20 copies 300 ms apart, from the start of the
# copying program to the capture (median and largest, in ms). Burst: COUNT copies 5 ms apart.
#
# Then the whole program (BUILD_DIR/zazirev, in a profile of its own) in the same sessions: on
# X11, as a native Wayland client, and on sway's Xwayland. Latency: the same 20 copies, from the
# start of the copying program to the copy's bytes in the category file. Burst: COUNT copies
# 5 ms apart, counted in the category file.
#
#   scripts/measure-capture-sessions.sh [BUILD_DIR] [COUNT]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
count="${2:-200}"
probe="$build/tests/clipboard/zazirev_clipboard_burst_probe"
binary="$build/zazirev"
[[ -x "$probe" ]] || { echo "missing $probe: build zazirev_clipboard_burst_probe" >&2; exit 1; }
[[ -x "$binary" ]] || { echo "missing $binary: build zazirev" >&2; exit 1; }
work="$(mktemp -d)"
sway_pid=""
program_pid=""
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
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

# run_program LABEL COPY_COMMAND [ENV_ARGUMENTS...]: the program, started through env with the
# arguments given, in a profile whose settings file exists (no welcome box; monitoring starts by
# itself).
run_program() {
    local label="$1" copy="$2" profile="$work/profile-${1// /-}"
    shift 2
    mkdir -p "$profile/.config/Zazirev" "$profile/Documents" "$profile/run"
    chmod 700 "$profile/run"
    : >"$profile/.config/Zazirev/Zazirev.ini"
    env -u XDG_DOCUMENTS_DIR "$@" HOME="$profile" XDG_CONFIG_HOME="$profile/.config" \
        XDG_DATA_HOME="$profile/.local/share" XDG_RUNTIME_DIR="$profile/run" \
        QT_LOGGING_RULES="zazirev.clipboard.info=true" "$binary" \
        >/dev/null 2>"$profile/log" &
    program_pid=$!
    python3 - "$profile/Documents/Zazirev/My clipboard.txt" "$label" "$count" "$copy" <<'PY'
import statistics, subprocess, sys, time
path, label, count, copy = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].split()

def held():
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""

def copied(text):
    subprocess.run(copy, input=text.encode(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)

def wait_for(marker, seconds):
    deadline = time.monotonic() + seconds
    while marker.encode() not in held():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.0005)
    return True

# Repeated until monitoring has started: a repeat is a duplicate and is not added again.
deadline = time.monotonic() + 30
while True:
    copied("monitoring")
    if wait_for("monitoring", 1):
        break
    if time.monotonic() > deadline:
        sys.exit(f"{label}: nothing collected")
lat = []
for i in range(20):
    marker = f"latency-{i:03d}"
    start = time.monotonic()
    copied(marker)
    if wait_for(marker, 10):
        lat.append((time.monotonic() - start) * 1000)
    time.sleep(0.3)
markers = [f"burst-{i:04d}" for i in range(1, count + 1)]
for marker in markers:
    copied(marker)
    time.sleep(0.005)
wait_for(markers[-1], 10)
time.sleep(1)
found = [line.decode() for line in held().split(b"\r\n") if line.startswith(b"burst-")]
ordered = found == sorted(set(found))
print(f"{label}: copy to file median {statistics.median(lat):.1f} ms, max {max(lat):.1f} ms "
      f"({len(lat)}/20 in the file); burst {len(set(found))} of {count} in the file, "
      f"{count - len(set(found))} missed, in order and once each: {ordered}")
PY
    kill -TERM "$program_pid"
    wait "$program_pid" || true
    program_pid=""
    sed -n "s/^zazirev\.clipboard: clipboard: /  $label, the backend: /p" "$profile/log" | head -1
}

if [[ -z "${ZAZIREV_SESSION_INNER:-}" ]]; then
    # X11
    ZAZIREV_SESSION_INNER=x11 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        "$0" "$build" "$count"
    # Wayland, with an Xwayland for X11 programs. An Xwayland of "nobody" admits no one else, so
    # root is let in first.
    rt="$work/runtime"
    mkdir -m 700 "$rt"
    as_sway=()
    let_in=""
    if [[ "$(id -u)" -eq 0 ]]; then
        chown 65534:65534 "$rt" "$work"
        as_sway=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        let_in="xhost +si:localuser:root >/dev/null; "
    fi
    {
        echo "xwayland force"
        echo "exec sh -c '${let_in}printf %s \"\$DISPLAY\" > $rt/x-display.new && mv $rt/x-display.new $rt/x-display'"
    } >"$work/sway.config"
    env -i PATH="$PATH" HOME="$rt" XDG_RUNTIME_DIR="$rt" WLR_BACKENDS=headless \
        WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as_sway[@]}" sway -c "$work/sway.config" \
        >/dev/null 2>"$work/sway.log" &
    sway_pid=$!
    until [[ -S "$rt/wayland-1" && -s "$rt/x-display" ]]; do sleep 0.05; done
    ZAZIREV_SESSION_INNER=wayland XDG_RUNTIME_DIR="$rt" WAYLAND_DISPLAY=wayland-1 \
        ZAZIREV_XWAYLAND="$(cat "$rt/x-display")" QT_QPA_PLATFORM=offscreen "$0" "$build" "$count"
    exit 0
fi

case "$ZAZIREV_SESSION_INNER" in
    x11)
        QT_QPA_PLATFORM=xcb run_probe x11 "xclip -selection clipboard -i"
        run_program "x11 program" "xclip -selection clipboard -i" QT_QPA_PLATFORM=xcb
        ;;
    wayland)
        run_probe wayland wl-copy
        run_program "wayland native program" wl-copy -u DISPLAY QT_QPA_PLATFORM=wayland \
            WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/wayland-1"
        run_program "wayland xwayland program" wl-copy QT_QPA_PLATFORM=xcb \
            WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/wayland-1" DISPLAY="$ZAZIREV_XWAYLAND"
        ;;
esac
