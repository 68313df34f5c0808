# Sourced by the scripts that run Zazirev on a private Xvfb server.
#
# private_home SETTINGS: makes a throwaway HOME (removed when the script exits) whose XDG folders
# all lie inside it, so the user's own settings and documents are never seen or touched; writes
# SETTINGS (printf escapes allowed) as the settings file, so the start is not a first run and no
# welcome box covers the window; and exports the environment the program runs with. Sets $home.
private_home() {
  local tmp
  tmp="$(mktemp -d)"
  # shellcheck disable=SC2064  # the folder is fixed now
  trap "rm -rf '$tmp'" EXIT
  home="$tmp/home"
  mkdir -p "$home/.config/Zazirev" "$home/Documents" "$home/Desktop" "$home/run"
  chmod 700 "$home/run"
  cat >"$home/.config/user-dirs.dirs" <<DIRS
XDG_DOCUMENTS_DIR="$home/Documents"
XDG_DESKTOP_DIR="$home/Desktop"
DIRS
  printf "$1" >"$home/.config/Zazirev/Zazirev.ini"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb
}

# require_program NAME PROGRAM TOOL...: stops the script with NAME's message when a tool is
# missing or the program has not been built.
require_program() {
  local name="$1" program="$2" tool
  shift 2
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit 1; }
  done
  [ -x "$program" ] || { echo "$name: $program not found; build it first" >&2; exit 1; }
}

# on_private_display NAME PROGRAM SCRIPT: starts PROGRAM on a private Xvfb server and, once its
# main window is up, runs the bash SCRIPT there with $window (the main window), $pid and
# `fail MESSAGE` (stops with NAME, MESSAGE and the program's output). The program is ended
# afterwards. Variables SCRIPT needs from the caller are exported by it.
on_private_display() {
  ON_DISPLAY_NAME="$1" ON_DISPLAY_PROGRAM="$2" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
      set -euo pipefail
      "$ON_DISPLAY_PROGRAM" >"$HOME/program.log" 2>&1 &
      pid=$!
      trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null || true" EXIT
      fail() {
        echo "$ON_DISPLAY_NAME: $1; program output:" >&2
        cat "$HOME/program.log" >&2
        exit 1
      }
      window=$(timeout 30 xdotool search --sync --onlyvisible \
          --name "Zazirev - a clipboard monitor" | head -n 1) ||
        fail "the main window did not appear"
      '"$3"
}
