#!/usr/bin/env bash
# Proves README's two commands on a fresh Debian 12. Makes a minimal Debian 12 root with
# debootstrap from the Debian archive that apt uses on this machine, copies a clean clone of this
# repository's committed HEAD into it, and runs there, as root:
#   scripts/run.sh   until Zazirev has been running for a while (on its private Xvfb server);
#   scripts/test.sh  to its end.
# Each step's time and log tail are printed. Slow (it builds everything from nothing): not for
# every CI run.
#
#   scripts/fresh-machine-check.sh [WORK_DIR]    (as root; WORK_DIR default: a new /var/tmp dir)
# KEEP_ROOT=1 leaves the Debian root in WORK_DIR/root for a look inside.
set -euo pipefail

[ "$(id -u)" -eq 0 ] || { echo "fresh-machine-check: run as root (debootstrap, chroot)" >&2; exit 1; }
for tool in debootstrap git unshare chroot; do
  command -v "$tool" >/dev/null || { echo "fresh-machine-check: $tool is missing" >&2; exit 1; }
done
repo="$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
work="$(realpath -m "${1:-$(mktemp -d /var/tmp/zazirev-fresh.XXXXXX)}")"
root="$work/root"
mkdir -p "$work"
[ ! -e "$root" ] || { echo "fresh-machine-check: $root exists already" >&2; exit 1; }

# The Debian 12 repositories apt uses here (main archive, updates, security).
mapfile -t repos < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' |
                     awk '$2 ~ /^bookworm(-updates|-security)?$/' | sort -u)
mirror="$(printf '%s\n' "${repos[@]}" | awk '$2 == "bookworm" { print $1; exit }')"
[ -n "$mirror" ] || { echo "fresh-machine-check: apt has no Debian 12 (bookworm) source" >&2; exit 1; }

unmount_all() {
  for mount in dev sys; do
    mountpoint -q "$root/$mount" && umount -l "$root/$mount"
  done
  return 0
}
finish() {
  unmount_all
  # Never delete through a mount that is still there (it would reach the host's /dev).
  if grep -q " $root/" /proc/self/mounts; then
    echo "fresh-machine-check: $root still has mounts; left in place" >&2
  elif [ "${KEEP_ROOT:-0}" != 1 ]; then
    rm -rf "$root"
  fi
}
trap finish EXIT

seconds() { echo $(( $(date +%s) - $1 )); }
step() { echo "== $(date -u +%H:%M:%S) $*"; }

step "debootstrap bookworm from $mirror into $root"
t0=$(date +%s)
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log"; exit 1; }
: >"$root/etc/apt/sources.list"
for repo_line in "${repos[@]}"; do
  read -r uri release <<<"$repo_line"
  echo "deb $uri $release main" >>"$root/etc/apt/sources.list"
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "debootstrap: $(seconds "$t0") s"

step "clean clone of $(git -C "$repo" rev-parse --short HEAD)"
git clone --quiet --no-local "$repo" "$root/root/zazirev"

mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"

# Everything runs in its own process namespace, so nothing of it outlives the check.
in_root() {
  unshare --pid --fork --kill-child --mount-proc="$root/proc" \
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c "$1"
}

step "scripts/run.sh"
t0=$(date +%s)
run_ok=0
# Passes when build/zazirev is up and still running 15 s later.
in_root '
  cd /root/zazirev
  scripts/run.sh >/root/run.log 2>&1 &
  up() { for exe in /proc/[0-9]*/exe; do
           [ "$(readlink "$exe" 2>/dev/null)" = /root/zazirev/build/zazirev ] && return 0
         done; return 1; }
  until up; do kill -0 $! 2>/dev/null || { echo "run.sh ended before Zazirev started"; exit 1; }
               sleep 5; done
  echo "Zazirev started after $SECONDS s"
  sleep 15
  up || { echo "Zazirev did not keep running"; exit 1; }
  echo "Zazirev still running 15 s later"
' && run_ok=1
cp "$root/root/run.log" "$work/run.log" 2>/dev/null || true
run_time=$(seconds "$t0")
tail -n 15 "$work/run.log" 2>/dev/null || true
echo "run.sh: $([ $run_ok = 1 ] && echo passed || echo FAILED) in $run_time s"

step "scripts/test.sh"
t0=$(date +%s)
test_ok=0
in_root 'cd /root/zazirev && scripts/test.sh >/root/test.log 2>&1' && test_ok=1
cp "$root/root/test.log" "$work/test.log" 2>/dev/null || true
test_time=$(seconds "$t0")
tail -n 25 "$work/test.log" 2>/dev/null || true
echo "test.sh: $([ $test_ok = 1 ] && echo passed || echo FAILED) in $test_time s"

echo "logs: $work/{debootstrap,run,test}.log"
[ $run_ok = 1 ] && [ $test_ok = 1 ]
