#!/usr/bin/env bash
# Measures the demo beside its benchmark programs and writes the results:
#   bash tools/bench.sh
# Builds what it needs (the windows and release builds), runs every
# measurement on a virtual display (Xvfb) with Mesa's llvmpipe under Wine,
# prints a table and writes docs/performance.md and docs/frame-time.png.
# Each figure is the median of several runs; each comparison is a ratio of two
# programs measured side by side in this run. Takes about ten minutes. The
# web page is measured last, in headless Chromium and Firefox beside a bare
# WebGL 2 page (bench/web/page_bench.sh),
# into its own section of docs/performance.md.
#
# Knobs (environment): QUORRELIN_BENCH_RUNS (runs per figure, default 3),
# QUORRELIN_BENCH_SECONDS (seconds read per frame-rate run, at least 10),
# QUORRELIN_BENCH_SIZES (outer window sizes, default "400x300 800x600
# 1200x900 1600x1200").
# The ten minutes are at the defaults, once built: the frame-rate runs alone
# read 12 seconds of titles or reports 13 times a round (four sizes, three
# programs, and the native program at 800 x 600), almost 8 minutes in 3
# rounds; each further run per figure adds about 3 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

runs=${QUORRELIN_BENCH_RUNS:-3}
samples=${QUORRELIN_BENCH_SECONDS:-10}
[ "$samples" -ge 10 ] || samples=10
sizes=${QUORRELIN_BENCH_SIZES:-"400x300 800x600 1200x900 1600x1200"}
startup_runs=$((runs < 5 ? 5 : runs))
# Seconds dropped at the start of each frame-rate run: the first title or
# report covers start-up and a partial second.
warmup=2

work=$repo/build/perf-bench
rm -rf "$work"
mkdir -p "$work" docs
say() { printf '== %s\n' "$*" >&2; }

# -- building -----------------------------------------------------------------
bash tools/setup.sh >&2
say "building the Windows programs (build/windows)"
bash tools/build.sh windows --target quorrelin perf_ceiling perf_lean_loop perf_bare_start \
  perf_resize_window bmp_load_bench background >"$work/build-windows.log" 2>&1 ||
  { tail -n 40 "$work/build-windows.log" >&2; exit 1; }
texture_bench=$(find build/windows -name 'bmp_load_bench.exe' -print -quit)

say "building the native programs (build/release)"
bash tools/build.sh release --target quorrelin background >"$work/build-native.log" 2>&1 ||
  { tail -n 40 "$work/build-native.log" >&2; exit 1; }
native=$repo/build/release/bin
probe=$work/first_frame_probe
c++ -std=c++17 -O2 -Wall -Wextra -Wshadow -Wpedantic -Werror \
  -o "$probe" bench/perf/first_frame_probe.cpp -lX11

bin=$repo/build/windows/bin

# -- a display and Wine session of our own ---------------------------------------
# Black from the start (-br), so that the first frame is the first lit pixel,
# and large enough for the biggest window.
source tools/lib/session.sh
must session_start_display 170 -screen 0 2048x1600x24 -br
must session_start_wine
say "display $DISPLAY, Wine prefix $WINEPREFIX"

# -- helpers --------------------------------------------------------------------
median() { sort -g | awk '{ v[NR] = $1 } END {
  if (NR == 0) { print "n/a"; exit }
  if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Private (dirty) and resident memory of a running process, in KiB.
memory_of() {
  awk '/^Rss:/ { rss = $2 } /^Private_Dirty:/ { dirty = $2 }
       END { print dirty, rss }' "/proc/$1/smaps_rollup" 2>/dev/null || echo "n/a n/a"
}

wait_window() { # name pattern -> window id, or nothing after 20 s
  session_wait_window "$1" 20 "" && echo "$SESSION_WINDOW" || true
}

end_process() { # pid: Escape first (the window has the focus), then a signal
  xdotool key Escape >/dev/null 2>&1 || true
  session_until 5 session_ended "$1" || kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# A demo (the exe under Wine, or the native program) read from its own title
# once a second. Prints the run's median and the client size; records memory.
demo_run() { # label dir width height command...
  local label=$1 dir=$2 width=$3 height=$4
  shift 4
  (cd "$dir" && exec "$@" </dev/null >"$work/$label.log" 2>&1) &
  local pid=$!
  local window
  window=$(wait_window '^Quorrelin by Orbelund')
  if [ -z "$window" ]; then
    say "$label: no window appeared"
    end_process "$pid"
    echo "n/a 0 0"
    return
  fi
  if [ "${width}x$height" != 800x600 ]; then
    # The demo opens at 800 x 600; resized from outside, it gets a size message
    # with the new client size as from a user's drag.
    (cd "$bin" && wine perf_resize_window.exe "$width" "$height") >>"$work/$label.log" 2>&1 ||
      say "$label: could not resize the window"
  fi
  local readings=$work/$label.titles
  : >"$readings"
  for second in $(seq 1 $((warmup + samples))); do
    sleep 1
    local title
    title=$(xdotool getwindowname "$window" 2>/dev/null || true)
    echo "$title" >>"$work/$label.titles.raw"
    if [ "$second" -gt "$warmup" ]; then
      sed -n 's/.*\[\([0-9][0-9]*\) FPS\]$/\1/p' <<<"$title" >>"$readings"
    fi
    if [ "$second" -eq 5 ]; then memory_of "$pid" >"$work/$label.memory"; fi
  done
  local geometry
  geometry=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  end_process "$pid"
  echo "$(median <"$readings") $geometry"
}

# A benchmark program that reports "second N frames F" on stdout.
program_run() { # label program width height
  local label=$1 program=$2 width=$3 height=$4
  (cd "$bin" && exec wine "$program" "$width" "$height" $((warmup + samples))) \
    </dev/null >"$work/$label.log" 2>&1 &
  local pid=$!
  sleep 5
  memory_of "$pid" >"$work/$label.memory"
  wait "$pid" || say "$label: exit code $?"
  local fps client
  fps=$(awk -v skip="$warmup" '$1 == "second" && $2 > skip { print $4 }' "$work/$label.log" | median)
  client=$(awk '$1 == "client" { print $2, $3 }' "$work/$label.log")
  echo "$fps ${client:-0 0}"
}

# Other work on the machine shows in every figure; the report says how busy it was.
cat /proc/loadavg >"$work/load-before"

# -- 1, 2: frame rate at each size, demo beside lean loop and ceiling -------------
sweep=$work/sweep.tsv
: >"$sweep"
for size in $sizes; do
  width=${size%x*}
  height=${size#*x}
  for run in $(seq 1 "$runs"); do
    say "frame rate at $size, run $run of $runs"
    read -r fps cw ch < <(demo_run "demo-$size-$run" "$bin" "$width" "$height" wine quorrelin.exe)
    printf 'demo\t%s\t%s\t%s\t%s\t%s\n' "$size" "$run" "$fps" "$cw" "$ch" >>"$sweep"
    read -r fps cw ch < <(program_run "lean-$size-$run" perf_lean_loop.exe "$width" "$height")
    printf 'lean\t%s\t%s\t%s\t%s\t%s\n' "$size" "$run" "$fps" "$cw" "$ch" >>"$sweep"
    read -r fps cw ch < <(program_run "ceiling-$size-$run" perf_ceiling.exe "$width" "$height")
    printf 'ceiling\t%s\t%s\t%s\t%s\t%s\n' "$size" "$run" "$fps" "$cw" "$ch" >>"$sweep"
    if [ -n "$native" ] && [ "$size" = 800x600 ]; then
      read -r fps cw ch < <(demo_run "native-$size-$run" "$native" 800 600 ./quorrelin)
      printf 'native\t%s\t%s\t%s\t%s\t%s\n' "$size" "$run" "$fps" "$cw" "$ch" >>"$sweep"
    fi
  done
done

# -- 3: time to the first presented frame -----------------------------------------
# The probe watches the middle of the window, where the demo's first frame
# shows the picture through the shape and the bare program its clear colour.
startup=$work/startup.tsv
: >"$startup"
for run in $(seq 1 "$startup_runs"); do
  say "start-up, run $run of $startup_runs"
  for program in bare demo; do
    if [ "$program" = bare ]; then command=(wine perf_bare_start.exe 800 600 5)
    else command=(wine quorrelin.exe); fi
    line=$(cd "$bin" && "$probe" 200 150 400 300 30000 -- "${command[@]}" 2>>"$work/startup.log" |
      tail -n 1)
    read -r _ ms _ _ _ poll <<<"$line"
    printf '%s\t%s\t%s\t%s\n' "$program" "$run" "$ms" "${poll:-n/a}" >>"$startup"
  done
done

# -- 4: loading a large picture ------------------------------------------------------
texture_report=$work/texture.txt
: >"$texture_report"
if [ -n "$texture_bench" ]; then
  say "loading an 8192 x 8192 picture ($texture_bench)"
  (cd "$work" && wine "$repo/$texture_bench" "$startup_runs") >"$texture_report" 2>&1 ||
    say "texture bench failed"
fi

cat /proc/loadavg >"$work/load-after"

# -- 6: footprint --------------------------------------------------------------------
cp "$bin/quorrelin.exe" "$work/quorrelin-stripped.exe"
cp "$bin/perf_lean_loop.exe" "$work/lean-stripped.exe"
i686-w64-mingw32-strip "$work/quorrelin-stripped.exe" "$work/lean-stripped.exe"
exe_size=$(stat -c %s "$work/quorrelin-stripped.exe")
lean_size=$(stat -c %s "$work/lean-stripped.exe")
imports=$(i686-w64-mingw32-objdump -p "$bin/quorrelin.exe" | awk '/DLL Name:/ { print $3 }' |
  tr '\n' ' ')
cxx_runtime=$(i686-w64-mingw32-nm -C "$bin/quorrelin.exe" 2>/dev/null |
  grep -c -E 'std::(basic_ostream|basic_istream|ios_base)|__cxa_throw|__gxx_personality|typeinfo for' ||
  true)

bash bench/perf/report.sh "$work" "$exe_size" "$lean_size" "$imports" "$cxx_runtime" \
  "$texture_report"

# -- 7: the web page, in headless Chromium and Firefox --------------------------------
say "the web page (bench/web/page_bench.sh)"
bash bench/web/page_bench.sh "$startup_runs" || say "the web page's benchmark failed"
