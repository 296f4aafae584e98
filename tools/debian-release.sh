#!/usr/bin/env bash
# Runs the README's two commands on a fresh Debian system, as a new user
# would meet them: a system made with debootstrap from deb.debian.org (with
# RELEASE-updates and RELEASE-security in its sources), /proc, /sys, /dev,
# /dev/pts and /dev/shm as a real machine has them, a clone of HEAD (and
# nothing beside it) in root's home, entered with chroot and no display.
# Ends with one line per command, and exit code 0 only when all passed.
#
#   sudo bash tools/debian-release.sh [--sudo] [--group GROUP] [--deb FILE] RELEASE
#
# RELEASE is bookworm (Debian 12) or trixie (Debian 13).
#   --sudo        the commands as a user of the system through sudo, not as root
#   --group GROUP only `tools/setup.sh GROUP` and then that group's command
#                 (demo: run-demo.sh; demo-wine, demo-web: run-demo.sh --wine,
#                 --web; a stage: run-tests.sh STAGE), to prove the group
#                 brings all its command needs
#   --deb FILE    instead: install the .deb FILE (from a release build, whose
#                 picture check is taken along) with apt, start the program
#                 from its menu entry's command and check the picture it shows
#                 (tests/package/deb_on_release.sh)
#   --keep        keep the system in build/debian-release/ afterwards
#
# The bare system is made once per release and cached in
# build/debian-release/RELEASE (remove it to make it again); each run works
# in a fresh copy of it, removed at the end. The mounts live in a mount
# namespace of the script's own, so they go with it whatever way it ends.
# The virtual displays inside start from QUORRELIN_DISPLAY if set, else
# :2200, apart from the host's (the X sockets are shared with it);
# QUORRELIN_JOBS is passed on.
set -euo pipefail
# Read whole before it runs (the braces), so that the script edited during a
# run of an hour cannot change that run half-way.
{
repo=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: tools/debian-release.sh [--sudo] [--group GROUP] [--deb FILE] [--keep] bookworm|trixie"
say() { printf 'debian-release: %s\n' "$*"; }

as_user='' group='' deb='' keep='' release=''
while [ $# -gt 0 ]; do
  case $1 in
    --sudo) as_user=1 ;;
    --group) group=${2:?$usage}; shift ;;
    --deb) deb=$(realpath "${2:?$usage}"); shift ;;
    --keep) keep=1 ;;
    bookworm | trixie) release=$1 ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
[ -n "$release" ] || { echo "$usage" >&2; exit 2; }
if [ -n "$group" ] && ! bash "$repo/tools/setup.sh" --print "$group" >/dev/null 2>&1; then
  say "unknown group '$group'" >&2
  exit 2
fi
[ -z "$deb" ] || [ -f "$deb" ] || { say "no file $deb" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { say "debootstrap, mount and chroot need root: run it with sudo" >&2; exit 1; }

cache=$repo/build/debian-release
base=$cache/$release
mkdir -p "$cache"

# The bare system, once: debootstrap into a scratch folder, renamed only when
# complete, so that a broken attempt is never taken for a cached system.
if [ ! -d "$base" ]; then
  if ! command -v debootstrap >/dev/null; then
    say "installing debootstrap"
    apt-get -o DPkg::Lock::Timeout=900 install -y -q debootstrap >/dev/null
  fi
  say "making a bare $release system in $base (once; a few minutes)"
  rm -rf "$base.part"
  debootstrap "$release" "$base.part" http://deb.debian.org/debian >"$cache/$release.debootstrap.log" 2>&1 ||
    { tail -20 "$cache/$release.debootstrap.log"; say "debootstrap $release failed"; exit 1; }
  cat >"$base.part/etc/apt/sources.list" <<EOF
deb http://deb.debian.org/debian $release main
deb http://deb.debian.org/debian $release-updates main
deb http://deb.debian.org/debian-security $release-security main
EOF
  mv "$base.part" "$base"
fi

# The inner half runs in a mount namespace of its own: nothing mounted there
# is seen outside, and all of it is gone when the last process in it ends.
if [ -z "${DEBIAN_RELEASE_INNER:-}" ]; then
  root=$(mktemp -d "$cache/$release-run.XXXXXX")
  cleanup() {
    # Whatever the inner half started inside and left behind.
    local proc
    for proc in /proc/[0-9]*; do
      if [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ]; then kill -9 "${proc#/proc/}" 2>/dev/null || true; fi
    done
    if grep -qF " $root/" /proc/self/mountinfo; then
      say "something is still mounted under $root here; left in place"
    elif [ -z "$keep" ]; then
      rm -rf "$root"
    else
      say "the system is kept in $root"
    fi
  }
  trap cleanup EXIT
  # Stopped by a signal, it still cleans up.
  trap 'exit 130' INT
  trap 'exit 143' TERM HUP
  say "a fresh copy of the $release system in $root"
  cp -a "$base/." "$root/"
  status=0
  DEBIAN_RELEASE_INNER=$root unshare --mount --propagation private -- \
    bash "$0" ${as_user:+--sudo} ${group:+--group "$group"} ${deb:+--deb "$deb"} "$release" || status=$?
  exit "$status"
fi

root=$DEBIAN_RELEASE_INNER
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
unmount() {
  local mnt
  for mnt in dev/shm dev/pts dev sys proc; do umount -l "$root/$mnt" 2>/dev/null || true; done
}
trap unmount EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The authorities this machine trusts beyond Debian's own (a proxy's, say),
# as a machine on the same network has them: npm reaches its registry
# through them. ca-certificates takes them in when it is installed.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
  if [ -x "$root/usr/sbin/update-ca-certificates" ]; then chroot "$root" update-ca-certificates >/dev/null; fi
fi

home=/root user=root
if [ -n "$as_user" ]; then
  user=tester
  say "a user with sudo: $user"
  chroot "$root" apt-get update -q >/dev/null
  chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q sudo >/dev/null
  chroot "$root" useradd -m -s /bin/bash "$user"
  home=$(chroot "$root" getent passwd "$user" | cut -d: -f6)
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  chmod 0440 "$root/etc/sudoers.d/$user"
fi

# Runs a command line in the system as the chosen user, in a login's
# environment, no display.
in_system() {
  chroot "$root" /usr/sbin/runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    QUORRELIN_DISPLAY="${QUORRELIN_DISPLAY:-2200}" ${QUORRELIN_JOBS:+QUORRELIN_JOBS=$QUORRELIN_JOBS} \
    bash -c "$1"
}

results=()
step() {
  local start=$SECONDS status=0
  echo "== debian-release $release: $1"
  in_system "$2" || status=$?
  if [ "$status" -eq 0 ]; then
    results+=("debian-release $release${as_user:+ (sudo)}: $1 passed ($((SECONDS - start)) s)")
  else
    results+=("debian-release $release${as_user:+ (sudo)}: $1 FAILED, exit code $status ($((SECONDS - start)) s)")
  fi
}

if [ -n "$deb" ]; then
  # The package and the check, in a folder of the system's own.
  check=/srv/deb-on-release
  mkdir -p "$root$check"
  checker=$(dirname "$deb")/tests/e2e_native/frame_check
  [ -x "$checker" ] || { say "no $checker: the .deb is taken from the release build that made it"; exit 1; }
  cp "$deb" "$repo/tests/package/deb_on_release.sh" "$repo/tools/lib/session.sh" \
    "$repo/tests/e2e/picture_check.sh" "$checker" "$root$check/"
  step "the .deb $(basename "$deb") installed and started from its menu entry" \
    "bash $check/deb_on_release.sh $check/$(basename "$deb")"
  if [ -d "$root$check/shots" ]; then
    rm -rf "$cache/$release-deb-shots"
    cp -a "$root$check/shots" "$cache/$release-deb-shots"
    say "its screenshots: $cache/$release-deb-shots"
  fi
else
  head=$(git -C "$repo" rev-parse HEAD)
  git clone -q --no-hardlinks "$repo" "$root$home/quorrelin"
  git -C "$root$home/quorrelin" checkout -q --detach "$head"
  chroot "$root" chown -R "$user:" "$home/quorrelin"
  say "a clone of $(git -C "$repo" log -1 --format='%h %s' "$head" | cut -c1-72)"
  if [ -n "$group" ]; then
    case $group in
      demo) command="bash tools/run-demo.sh" ;;
      demo-wine) command="bash tools/run-demo.sh --wine" ;;
      demo-web) command="bash tools/run-demo.sh --web" ;;
      *) command="bash tools/run-tests.sh $group" ;;
    esac
    step "bash tools/setup.sh $group" "cd ~/quorrelin && bash tools/setup.sh $group"
    step "$command" "cd ~/quorrelin && $command"
  else
    step "bash tools/run-demo.sh" "cd ~/quorrelin && bash tools/run-demo.sh"
    step "bash tools/run-tests.sh" "cd ~/quorrelin && bash tools/run-tests.sh"
  fi
fi

printf '%s\n' "${results[@]}"
case "${results[*]}" in *FAILED*) exit 1 ;; esac
exit 0
}
