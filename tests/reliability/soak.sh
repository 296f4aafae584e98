#!/usr/bin/env bash
# Runs quorrelin.exe under Wine on a virtual display for a given time and
# samples it every second: memory (RSS of the Linux process that runs it, and
# and the working set Windows reports), handles (the Windows
# handle count, and the process's open file descriptors), and the title.
# Passes when memory and handles stay flat after the start, the title keeps
# reporting frames and changes from second to second, and Escape ends the
# demo with exit code 0.
#
#   tests/reliability/soak.sh [seconds=20] [windows build dir=build/windows]
# The samples are kept in <build>/soak-samples.txt.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
seconds=${1:-20}
build=${2:-build/windows}
sampler=$build/tests/reliability/sample_process.exe
for needed in "$build/bin/quorrelin.exe" "$sampler"; do
  [ -f "$needed" ] || { echo "missing $needed: build the Windows build first" >&2; exit 2; }
done
source tests/reliability/demo_under_wine.sh

samples=$build/soak-samples.txt
demo_start "$build" || exit 1
echo "== soaking quorrelin.exe (pid $demo_pid) for $seconds s"
wine "$sampler" quorrelin.exe "$seconds" 2>/dev/null | tr -d '\r' >"$samples.windows" &
sampler_pid=$!
: >"$samples.linux"
start=$SECONDS
while [ $((SECONDS - start)) -lt "$seconds" ] && kill -0 "$demo_pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$demo_pid/status" 2>/dev/null)
  fds=$(find "/proc/$demo_pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
  echo "linux $((SECONDS - start)) rssKB=${rss:-0} fds=$fds" >>"$samples.linux"
  sleep 1
done
wait "$sampler_pid"
demo_stop
cat "$samples.windows" "$samples.linux" >"$samples"
rm -f "$samples.windows" "$samples.linux"

awk -v seconds="$seconds" -v exitcode="$demo_exit" '
  function field(name,   i, kv) {
    for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) return kv[2] + 0 }
    return -1
  }
  /^sample / {
    n++; s = $2
    handles[n] = field("handles"); working[n] = field("workingKB")
    title = $0; sub(/^.*title=\[/, "", title); sub(/\]$/, "", title); titles[n] = title
  }
  /^linux / { m++; rss[m] = field("rssKB"); fds[m] = field("fds") }
  END {
    fail = 0
    if (handles[n] <= 0) { print "FAIL: no handle count to watch"; fail = 1 }
    if (n < seconds - 1) { print "FAIL: only " n " of " seconds " samples"; fail = 1 }
    # The first seconds load the picture and warm the driver up.
    warm = n > 8 ? 3 : 1
    changed = 0; framed = 0; minfps = -1; maxfps = 0
    for (i = 2; i <= n; i++) {
      if (match(titles[i], /^Quorrelin by Orbelund   \[[0-9]+ FPS\]$/)) {
        fps = titles[i]; gsub(/[^0-9]/, "", fps); fps += 0
        if (fps > 0) framed++
        if (minfps < 0 || fps < minfps) minfps = fps
        if (fps > maxfps) maxfps = fps
      }
      if (titles[i] != titles[i - 1]) changed++
    }
    hmin = hmax = handles[warm]; for (i = warm; i <= n; i++) { if (handles[i] < hmin) hmin = handles[i]; if (handles[i] > hmax) hmax = handles[i] }
    fmin = fmax = fds[warm]; for (i = warm; i <= m; i++) { if (fds[i] < fmin) fmin = fds[i]; if (fds[i] > fmax) fmax = fds[i] }
    printf "samples:          %d over %d s\n", n, seconds
    printf "title:            %d of %d seconds report frames (%d to %d FPS), changed in %d of %d\n", framed, n - 1, minfps, maxfps, changed, n - 1
    printf "working set:      %d KB at %d s, %d KB at the end\n", working[warm], warm, working[n]
    printf "RSS (Linux):      %d KB at %d s, %d KB at the end\n", rss[warm], warm, rss[m]
    printf "handles:          %d to %d after %d s (%d at the end)\n", hmin, hmax, warm, handles[n]
    printf "descriptors:      %d to %d after %d s (%d at the end)\n", fmin, fmax, warm, fds[m]
    printf "exit code:        %d\n", exitcode
    if (framed < n - 1) { print "FAIL: a second without frames in the title"; fail = 1 }
    if (changed * 2 < n - 1) { print "FAIL: the title stood still"; fail = 1 }
    # Flat: no more than 2 MB or 2 percent of growth, whichever is larger.
    if (working[n] - working[warm] > (working[warm] / 50 > 2048 ? working[warm] / 50 : 2048)) { print "FAIL: the working set grew"; fail = 1 }
    if (rss[m] - rss[warm] > (rss[warm] / 50 > 2048 ? rss[warm] / 50 : 2048)) { print "FAIL: RSS grew"; fail = 1 }
    if (handles[n] > handles[warm] || hmax - hmin > 2) { print "FAIL: handles grew"; fail = 1 }
    if (fds[m] > fds[warm] || fmax - fmin > 2) { print "FAIL: descriptors grew"; fail = 1 }
    if (exitcode != 0) { print "FAIL: exit code " exitcode " after Escape"; fail = 1 }
    print fail ? "soak FAILED" : "soak passed"
    exit fail
  }' "$samples"
