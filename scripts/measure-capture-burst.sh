#!/usr/bin/env bash
# How many copies of a fast burst a clipboard watcher keeps.
#
# Copies COUNT numbered texts with xclip, with no gap and with 5 ms gaps, and counts what was
# kept by (a) Zazirev's clipboard monitor (the zazirev_clipboard_burst_probe test program) and
# (b) CopyQ, when it is installed (apt-get install copyq; a peer for comparison, not a
# dependency). Everything runs on one Xvfb server of its own.
#
#   [BUSY=2] [BEFORE=OTHER/zazirev] scripts/measure-capture-burst.sh [BUILD_DIR] [COUNT]
# The whole program is measured too (see the end of this file): bursts beside a bare Qt
# listener, then copy-to-durable-file latency and single large copies beside BEFORE (another
# build to compare with), CopyQ and a minimal collector. Needs the targets zazirev,
# zazirev_clipboard_burst_probe, zazirev_bare_clipboard_listener and zazirev_minimal_collector.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
count="${2:-200}"
probe="$build/tests/clipboard/zazirev_clipboard_burst_probe"
if [[ ! -x "$probe" ]]; then
    echo "missing $probe: build the target zazirev_clipboard_burst_probe first" >&2
    exit 1
fi
command -v xclip >/dev/null || { echo "xclip is needed" >&2; exit 1; }

if [[ -z "${ZAZIREV_BURST_INNER:-}" ]]; then
    exec env ZAZIREV_BURST_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        "$0" "$build" "$count"
fi

export QT_QPA_PLATFORM=xcb
work="$(mktemp -d)"
copyq_pid=""
owners_pid=""
cleanup() {
    [[ -z "$owners_pid" ]] || kill "$owners_pid" 2>/dev/null || true
    if [[ -n "$copyq_pid" ]]; then
        copyq exit >/dev/null 2>&1 || true
        kill "$copyq_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Every new owner of the clipboard, one line each, read from descriptor 3. xclip returns before
# the child it leaves behind has taken the clipboard; on a busy machine two children can take it
# in the other order, and the earlier text then replaces the later one before anyone could read
# it. A burst with gaps therefore waits for each copy to hold the clipboard before its gap.
collector="$build/tests/clipboard/zazirev_minimal_collector"
if [[ -x "$collector" ]]; then
    mkfifo "$work/owners"
    "$collector" --owners >"$work/owners" &
    owners_pid=$!
    exec 3<"$work/owners"
    read -r -u 3 _  # ready
else
    echo "without zazirev_minimal_collector, bursts do not wait for each copy to be taken"
fi

# burst PREFIX GAP: COUNT copies "PREFIX-001" ..., GAP seconds apart (0: none, and no waiting).
burst() {
    local prefix="$1" gap="$2" i
    if [[ -n "${owners_pid:-}" ]]; then
        while read -r -t 0 -u 3 _; do read -r -u 3 _; done  # owners before this burst
    fi
    for i in $(seq -w 1 "$count"); do
        printf '%s-%s' "$prefix" "$i" | xclip -selection clipboard -i >/dev/null 2>&1
        if [[ "$gap" != 0 ]]; then
            [[ -z "${owners_pid:-}" ]] || read -r -t 5 -u 3 _ || echo "copy $i was not taken" >&2
            sleep "$gap"
        fi
    done
}

measure_zazirev() {
    local gap="$1" out="$work/probe.out"
    : >"$out"
    "$probe" "$count" >"$out" 2>"$work/probe.err" &
    local pid=$!
    until grep -q ready "$out"; do sleep 0.05; done
    burst "zazirev-$gap" "$gap"
    wait "$pid"
    grep captured "$out"
}

start_copyq() {
    command -v copyq >/dev/null || return 1
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    copyq >"$work/copyq.log" 2>&1 &
    copyq_pid=$!
    local tries=0
    until copyq size >/dev/null 2>&1; do
        sleep 0.1
        tries=$((tries + 1))
        [[ $tries -lt 100 ]] || return 1
    done
    copyq config maxitems 10000 >/dev/null
    copyq config check_selection false >/dev/null
    copyq config check_clipboard true >/dev/null
}

# Distinct items of CopyQ's first tab that start with PREFIX.
copyq_kept() {
    copyq eval -- "var seen = {}; var n = 0;
        for (var i = 0; i < size(); ++i) {
            var t = str(read(i));
            if (t.indexOf('$1-') === 0 && !seen[t]) { seen[t] = true; ++n; }
        }
        print(n)"
}

measure_copyq() {
    local gap="$1" prefix="copyq-$1" last=-1 now
    burst "$prefix" "$gap"
    # CopyQ stores what it saw a little later: wait until its count stops changing.
    while now="$(copyq_kept "$prefix")" && [[ "$now" != "$last" ]]; do
        last="$now"
        sleep 1
    done
    echo "kept $now"
}

echo "copies per burst: $count (xclip $(xclip -version 2>&1 | head -1 | awk '{print $3}'))"
for gap in 0 0.005; do
    label="$([[ $gap == 0 ]] && echo "no gap" || echo "5 ms gaps")"
    echo "$label: zazirev $(measure_zazirev "$gap")"
done
if start_copyq; then
    echo "CopyQ $(copyq --version 2>/dev/null | head -1 | awk '{print $NF}')"
    for gap in 0 0.005; do
        label="$([[ $gap == 0 ]] && echo "no gap" || echo "5 ms gaps")"
        echo "$label: copyq $(measure_copyq "$gap")"
    done
else
    echo "CopyQ not available: apt-get install copyq to compare"
fi

# ---- The whole program against a bare Qt listener, both watching the same bursts ----
# For pads of 0.1 MB and 10 MB (the category file filled before the start) and gaps of 0, 5
# and 20 ms, prints what the program kept in its category file beside what the bare listener
# saw in the same burst, and whether any copy is there twice or out of order. Then the time
# from a copy to its bytes in the category file (median and p90) for pads of 0.1, 1 and
# 10 MB, and a single 10 MB and 50 MB copy: time to the file and the program's RSS after.
# BUSY=2 runs two busy processes meanwhile.
binary="$build/zazirev"
listener="$build/tests/clipboard/zazirev_bare_clipboard_listener"
if [[ ! -x "$binary" || ! -x "$listener" ]]; then
    echo "whole program: build zazirev and zazirev_bare_clipboard_listener to measure it"
    exit 0
fi
busy_pids=()
for _ in $(seq "${BUSY:-0}"); do
    (while :; do :; done) &
    busy_pids+=($!)
done
stop_busy() { for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap 'stop_busy; cleanup' EXIT
[[ ${#busy_pids[@]} -eq 0 ]] || echo "with ${#busy_pids[@]} busy processes"

profile="$work/profile"
mkdir -p "$profile/.config" "$profile/Documents" "$profile/run"
chmod 700 "$profile/run"
category="$profile/Documents/Zazirev/My clipboard.txt"
program() {
    env -u XDG_DOCUMENTS_DIR HOME="$profile" XDG_CONFIG_HOME="$profile/.config" \
        XDG_DATA_HOME="$profile/.local/share" XDG_RUNTIME_DIR="$profile/run" "$binary" \
        >/dev/null 2>&1 &
    program_pid=$!
}
wait_window() {
    local name="$1" win=""
    for _ in $(seq 200); do
        win=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1) && [[ -n "$win" ]] &&
            break
        sleep 0.05
    done
    echo "$win"
}
# One orderly first run: later starts show no welcome box.
program
box=$(wait_window '^Zazirev$')
xdotool windowfocus --sync "$box" key Return
sleep 1
kill -TERM "$program_pid"
wait "$program_pid" || true

# fill_pad MB: the category file holds its header and MB megabytes of earlier captures.
fill_pad() {
    python3 - "$category" "$1" <<'PY'
import sys
path, mb = sys.argv[1], float(sys.argv[2])
line = b"an earlier capture, kept in the pad " + b"x" * 60 + b"\r\n"
body = line * int(mb * 1e6 / len(line))
open(path, "wb").write(b"\xef\xbb\xbf[My clipboard.txt]\r\n" + body)
PY
}

start_program_on_pad() {
    fill_pad "$1"
    program
    wait_window 'Zazirev - a clipboard monitor' >/dev/null
    sleep 1
}
stop_program() {
    kill -TERM "$program_pid"
    wait "$program_pid" || true
}

# kept PREFIX: distinct copies in the category file; "twice" and "out of order" when so.
kept() {
    local found
    found=$(grep -ao "$1-[0-9]*" "$category" || true)
    printf '%s' "$(sort -u <<<"$found" | grep -c . || true)"
    [[ -z "$(sort <<<"$found" | uniq -d)" ]] || printf ' TWICE'
    [[ "$found" == "$(sort <<<"$found")" ]] || printf ' OUT-OF-ORDER'
    # Which copies are not there, when a few are not.
    local missing
    missing=$(comm -23 <(seq -f "$1-%0${#count}g" 1 "$count") <(sort -u <<<"$found") |
        sed "s/^$1-//" | head -8 | tr '\n' ' ')
    [[ -z "$missing" ]] || printf ' (missing %s)' "${missing% }"
}

echo "whole program, $count copies: kept in the category file / seen by a bare Qt listener"
for mb in 0.1 10; do
    for gap in 0 0.005 0.02; do
        prefix="pad$mb-gap$gap"
        start_program_on_pad "$mb"
        : >"$work/listener.out"  # there before the wait below looks into it
        "$listener" "$prefix" >"$work/listener.out" 2>/dev/null &
        listener_pid=$!
        until grep -q ready "$work/listener.out"; do sleep 0.05; done
        burst "$prefix" "$gap"
        wait "$listener_pid"
        stop_program
        echo "pad $mb MB, gap ${gap}s: zazirev $(kept "$prefix") / bare $(awk '/captured/ {print $2}' "$work/listener.out")"
    done
done

# Copy-to-durable-file latency and single large copies, every program timed from the moment the
# new owner holds the clipboard (scripts/lib/copy_to_file.py): this build, the build named by
# BEFORE (a zazirev binary to compare with, optional), CopyQ when installed, and the minimal
# collector (tests/clipboard/minimal_collector.cpp), the floor for large copies.
if [[ ! -x "$collector" ]]; then
    echo "copy to file: build zazirev_minimal_collector to measure it"
    exit 0
fi
programs=("zazirev=zazirev:$binary")
[[ -z "${BEFORE:-}" ]] || programs+=("zazirev-before=zazirev:$BEFORE")
latency_programs=("${programs[@]}")
command -v copyq >/dev/null && latency_programs+=("copyq=copyq:")
python3 "$here/lib/copy_to_file.py" latency "$collector" "${latency_programs[@]}" \
    "minimal=minimal:$collector"
python3 "$here/lib/copy_to_file.py" single "$collector" "${programs[@]}" \
    "minimal=minimal:$collector"
