#!/usr/bin/env bash
# How many copies of a fast burst a clipboard watcher keeps.
#
# Copies COUNT numbered texts with xclip, with no gap and with 5 ms gaps, and counts what was
# kept by (a) Zazirev's clipboard monitor (the zazirev_clipboard_burst_probe test program) and
# (b) CopyQ, when it is installed (apt-get install copyq; a peer for comparison, not a
# dependency). Everything runs on one Xvfb server of its own.
#
#   scripts/measure-capture-burst.sh [BUILD_DIR] [COUNT]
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
cleanup() {
    if [[ -n "$copyq_pid" ]]; then
        copyq exit >/dev/null 2>&1 || true
        kill "$copyq_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# burst PREFIX GAP: COUNT copies "PREFIX-001" ..., GAP seconds apart (0: none).
burst() {
    local prefix="$1" gap="$2" i
    for i in $(seq -w 1 "$count"); do
        printf '%s-%s' "$prefix" "$i" | xclip -selection clipboard -i >/dev/null 2>&1
        if [[ "$gap" != 0 ]]; then sleep "$gap"; fi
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
