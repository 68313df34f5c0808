#!/usr/bin/env bash
# Copies distinct texts while the program is killed with SIGKILL at random moments and started
# again, then checks what the category file went through:
#  - every version seen is complete: valid UTF-8, the header, and after it nothing but whole
#    entries (it ends in the separator), each capture at most once;
#  - no capture that was in the file before a kill is missing after it, or at the end.
# Run it on an X display (xvfb-run -a scripts/kill9-captures.sh). Prints the counts; exit 1 on
# any violation.
#
# scripts/kill9-captures.sh [copies] [binary]     (default 1000, build/zazirev)
set -euo pipefail

copies=${1:-1000}
binary=$(realpath "${2:-build/zazirev}")
work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local/share
export XDG_CACHE_HOME=$work/.cache XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
unset XDG_DOCUMENTS_DIR
mkdir -p "$work/.config" "$work/Documents" "$work/run"
chmod 700 "$work/run"
file=$work/Documents/Zazirev/"My clipboard.txt"
dashes=$(printf -- '-%.0s' $(seq 36))

violations=0
fail() {
  echo "VIOLATION: $*" >&2
  violations=$((violations + 1))
}

captures() { # the capture numbers in the file, one a line, sorted
  grep -ao 'kill9 [0-9]*' "$file" 2>/dev/null | sort || true
}

check_complete() {
  [ -f "$file" ] || return 0
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "not UTF-8"
  local start end
  start=$(head -c 23 "$file" | od -An -c | tr -d ' \n')
  [ "$start" = '357273277[Myclipboard.txt]\r\n' ] || fail "header: $start"
  if [ "$(stat -c %s "$file")" -gt 23 ]; then
    end=$(tail -c 40 "$file")
    [ "$(tail -c 4 "$file" | od -An -tx1 | tr -d ' \n')" = 0d0a0d0a ] &&
      [ "${end:0:36}" = "$dashes" ] || fail "does not end in a separator"
  fi
  local twice
  twice=$(captures | uniq -d | head -3 | tr '\n' ' ')
  [ -z "$twice" ] || fail "captured twice: $twice"
}

start_program() {
  "$binary" >/dev/null 2>&1 &
  pid=$!
}

# One orderly run first, so that later starts are not first runs (no welcome box).
start_program
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name '^Zazirev$' 2>/dev/null | head -1) && [ -n "$box" ] && break
  sleep 0.1
done
xdotool windowfocus --sync "$box" key Return
sleep 1
kill -TERM "$pid"
wait "$pid" || true

# The copier: distinct texts, a few milliseconds apart.
(
  for i in $(seq -w 1 "$copies"); do
    printf 'kill9 %s' "$i" | xclip -selection clipboard -i
    sleep "0.0$((RANDOM % 3 + 1))"
  done
) &
copier=$!

kills=0
start_program
while kill -0 "$copier" 2>/dev/null; do
  sleep "$((RANDOM % 2)).$((RANDOM % 10))"
  check_complete
  before=$(captures)
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  kills=$((kills + 1))
  check_complete
  lost=$(comm -23 <(echo "$before" | grep . || true) <(captures) | head -3 | tr '\n' ' ')
  [ -z "$lost" ] || fail "lost at kill $kills: $lost"
  start_program
done
sleep 2
before=$(captures)
kill -TERM "$pid"
wait "$pid" || true
check_complete
lost=$(comm -23 <(echo "$before" | grep . || true) <(captures) | head -3 | tr '\n' ' ')
[ -z "$lost" ] || fail "lost at the end: $lost"

saved=$(captures | grep -c . || true)
echo "copies: $copies, kills: $kills, captures in the file: $saved, violations: $violations"
echo "(copies made while the program was down are not captured: it empties the clipboard at start)"
[ "$violations" -eq 0 ]
