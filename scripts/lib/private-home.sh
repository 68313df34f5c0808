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
