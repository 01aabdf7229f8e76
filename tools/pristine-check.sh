#!/usr/bin/env bash
# Runs the test command (.ci/run) from a clean clone inside a pristine Debian 12
# root, as on a new machine: a minimal debootstrap with git and nothing else,
# so that a package the test command uses but scripts/setup.sh does not install
# makes it fail here. Run as root on a Debian 12 machine:
#
#   bash tools/pristine-check.sh [RUNS] [ROOT]
#
# RUNS (default 1) runs in a row, each in a fresh copy of the pristine root;
# ROOT (default /var/tmp/varnel-pristine) keeps the pristine root between calls.
# With WARM=1, the last run's root runs the test command once more: the warm
# times, with the packages installed and the trees built.
# The Debian mirror is the one this machine's apt uses. Each run's output goes
# to ROOT-run-N.log; the stage times are printed at the end of each.
set -euo pipefail
runs=${1:-1}
base=${2:-/var/tmp/varnel-pristine}
repo=$(cd "$(dirname "$0")/.." && pwd)
shared="$repo/../shared"

[ "$(id -u)" -eq 0 ] || { echo "run as root (debootstrap and chroot)" >&2; exit 1; }
command -v debootstrap > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap > /dev/null

mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | grep -v security | head -1)
[ -n "$mirror" ] || mirror=$(awk '/^deb / && !/security/ {print $2; exit}' /etc/apt/sources.list)
[ -n "$mirror" ] || { echo "no Debian mirror found in this machine's apt sources" >&2; exit 1; }

if [ ! -x "$base/pristine/usr/bin/git" ]; then
  rm -rf "$base/pristine"
  mkdir -p "$base"
  debootstrap --variant=minbase bookworm "$base/pristine" "$mirror"
  chroot "$base/pristine" bash -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git ca-certificates > /dev/null'
fi

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -R -l "${mounted[i]}" 2> /dev/null || true; done
}
trap cleanup EXIT

# run_in ROOT LOG: the test command from the clone in ROOT; prints passed or FAILED.
run_in() {
  if chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root CI=true \
       bash -c 'cd /work/main && bash .ci/run' > "$2" 2>&1 < /dev/null; then
    echo passed
  else
    echo FAILED
  fi
}

for n in $(seq 1 "$runs"); do
  root="$base/run"
  rm -rf "$root"
  cp -a "$base/pristine" "$root"
  for fs in proc sys dev; do
    mount --rbind "/$fs" "$root/$fs"
    mount --make-rslave "$root/$fs"
    mounted+=("$root/$fs")
  done
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mkdir -p "$root/work"
  git clone -q "$repo" "$root/work/main"
  [ -d "$shared" ] && cp -r "$shared" "$root/work/shared"
  log="$base-run-$n.log"
  start=$SECONDS
  result=$(run_in "$root" "$log")
  echo "run $n: $result in $((SECONDS - start)) s (log: $log)"
  sed -n '/^== stage times/,$p' "$log"
  if [ "$result" = passed ] && [ "$n" = "$runs" ] && [ "${WARM:-0}" = 1 ]; then
    start=$SECONDS
    result=$(run_in "$root" "$base-run-warm.log")
    echo "warm run: $result in $((SECONDS - start)) s (log: $base-run-warm.log)"
    sed -n '/^== stage times/,$p' "$base-run-warm.log"
  fi
  cleanup
  mounted=()
  [ "$result" = passed ] || exit 1
done
