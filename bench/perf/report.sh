#!/usr/bin/env bash
# Turns the raw results of tools/bench.sh into the table it prints and into
# docs/performance.md with docs/frame-time.png.
#   report.sh WORK EXE_BYTES LEAN_BYTES "IMPORTS" CXX_RUNTIME_SYMBOLS TEXTURE_REPORT
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$1
exe_size=$2
lean_size=$3
imports=$4
cxx_runtime=$5
texture_report=$6
sweep=$work/sweep.tsv
startup=$work/startup.tsv
doc=docs/performance.md

median() { sort -g | awk '$1 != "n/a" && $1 != "" { v[++n] = $1 } END {
  if (n == 0) { print "n/a"; exit }
  if (n % 2) print v[(n + 1) / 2]; else print (v[n / 2] + v[n / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.3f", a / b; else print "n/a" }'; }
percent() { awk -v r="$1" 'BEGIN { if (r == "n/a") print "n/a"; else printf "%.1f %%", r * 100 }'; }
added() { awk -v r="$1" 'BEGIN { if (r == "n/a") print "n/a"; else printf "%+.1f %%", r * 100 }'; }
verdict() { # value goal-expression (awk, on v)
  awk -v v="$1" "BEGIN { if (v == \"n/a\") print \"not measured\"; else if ($2) print \"met\"; else print \"**not met**\" }"
}

fps_of() { awk -F '\t' -v p="$1" -v s="$2" '$1 == p && $2 == s { print $4 }' "$sweep" | median; }
runs_of() { awk -F '\t' -v p="$1" -v s="$2" '$1 == p && $2 == s { printf "%s%s", sep, $4; sep = ", " }' "$sweep"; }
pixels_of() { awk -F '\t' -v p="$1" -v s="$2" '$1 == p && $2 == s && $5 > 0 { print $5 * $6; exit }' "$sweep"; }
client_of() { awk -F '\t' -v p="$1" -v s="$2" '$1 == p && $2 == s && $5 > 0 { print $5 " × " $6; exit }' "$sweep"; }
ms_of() { awk -v f="$1" 'BEGIN { if (f + 0 > 0) printf "%.3f", 1000 / f; else print "n/a" }'; }

sizes=$(awk -F '\t' '!seen[$2]++ { print $2 }' "$sweep")

# -- frame rates ----------------------------------------------------------------
demo800=$(fps_of demo 800x600)
lean800=$(fps_of lean 800x600)
ceiling800=$(fps_of ceiling 800x600)
native800=$(fps_of native 800x600)
demo_share=$(ratio "$demo800" "$lean800")
lean_share=$(ratio "$lean800" "$ceiling800")

frame_rows=
points=$work/points.tsv
: >"$points"
for size in $sizes; do
  for program in demo lean ceiling native; do
    fps=$(fps_of "$program" "$size")
    [ "$fps" = n/a ] && continue
    pixels=$(pixels_of "$program" "$size")
    printf '%s\t%s\t%s\n' "$program" "${pixels:-0}" "$(ms_of "$fps")" >>"$points"
  done
  d=$(fps_of demo "$size")
  l=$(fps_of lean "$size")
  c=$(fps_of ceiling "$size")
  frame_rows+="| ${size/x/ × } | $(client_of lean "$size") | $d | $l | $c | $(ms_of "$d") | $(ms_of "$l") | $(ms_of "$c") | $(percent "$(ratio "$d" "$l")") |"$'\n'
done
sort -t $'\t' -k1,1 -s -k2,2n "$points" >"$points.sorted"
bash bench/perf/plot_frame_time.sh "$points.sorted" docs/frame-time.png

raw_rows=
for size in $sizes; do
  for program in demo lean ceiling native; do
    r=$(runs_of "$program" "$size")
    [ -n "$r" ] && raw_rows+="| ${size/x/ × } | $program | $r |"$'\n'
  done
done

# -- start-up -----------------------------------------------------------------------
bare_ms=$(awk -F '\t' '$1 == "bare" { print $3 }' "$startup" | median)
demo_ms=$(awk -F '\t' '$1 == "demo" { print $3 }' "$startup" | median)
poll_ms=$(awk -F '\t' '{ print $4 }' "$startup" | median)
startup_added=$(awk -v d="$demo_ms" -v b="$bare_ms" 'BEGIN { if (d + 0 > 0 && b + 0 > 0) printf "%.3f", (d - b) / b; else print "n/a" }')
# One field of the matching lines of the files that exist, as a median.
field_median() { # awk-program file...
  local program=$1
  shift
  { for f in "$@"; do if [ -e "$f" ]; then awk "$program" "$f"; fi; done; } | median
}
init_ms=$(field_median '$1 == "init_scene_ms" { print $2 }' "$work"/lean-800x600-*.log)
first_draw_ms=$(field_median '$1 == "init_scene_ms" { print $4 }' "$work"/lean-800x600-*.log)
init_share=$(ratio "$init_ms" "$bare_ms")
bare_runs=$(awk -F '\t' '$1 == "bare" { printf "%s%s", sep, $3; sep = ", " }' "$startup")
demo_runs=$(awk -F '\t' '$1 == "demo" { printf "%s%s", sep, $3; sep = ", " }' "$startup")

# -- footprint ------------------------------------------------------------------------
memory_column() { # label-prefix column(1 dirty, 2 rss)
  field_median "{ print \$$2 }" "$work/$1"-800x600-*.memory
}
demo_dirty=$(memory_column demo 1)
demo_rss=$(memory_column demo 2)
lean_dirty=$(memory_column lean 1)
lean_rss=$(memory_column lean 2)
exe_kib=$(awk -v b="$exe_size" 'BEGIN { printf "%.1f", b / 1024 }')
lean_kib=$(awk -v b="$lean_size" 'BEGIN { printf "%.1f", b / 1024 }')

# -- large picture (the texture benchmark's own report) ------------------------
# "LoadBitmapFile:  50.2 ms": the number before the unit.
report_value() { awk -v key="$1" 'index($0, key) == 1 { print $(NF - 1); exit }' "$texture_report" 2>/dev/null || true; }
load_ms=$(report_value "LoadBitmapFile:")
raw_ms=$(report_value "read the file:")
load_ratio=$(awk '$1 == "ratio:" { print $2; exit }' "$texture_report" 2>/dev/null || true)
load_ms=${load_ms:-n/a}
raw_ms=${raw_ms:-n/a}
load_ratio=${load_ratio:-n/a}

# -- the table --------------------------------------------------------------------------
table=$(cat <<EOF
| measurement | this run | beside | ratio | goal | verdict |
|---|---|---|---|---|---|
| 1. frame rate at 800 × 600 (Wine) | demo $demo800 FPS | lean loop $lean800 FPS | $(percent "$demo_share") | ≥ 97 % of the lean loop | $(verdict "$demo_share" "v >= 0.97") |
| 1. drawing vs. clear-and-swap | lean loop $lean800 FPS | ceiling $ceiling800 FPS | $(percent "$lean_share") | (for information) | |
| 3. start to first frame | demo $demo_ms ms | bare start $bare_ms ms | $(added "$startup_added") | (whole difference; see Start-up) | $(verdict "$startup_added" "v < 0.10") |
| 3. building shape and texture | InitScene $init_ms ms | bare start $bare_ms ms | $(added "$init_share") | shape and texture add < 10 % | $(verdict "$init_share" "v < 0.10") |
| 4. 8192 × 8192 picture | LoadBitmapFile $load_ms ms | raw read $raw_ms ms | $load_ratio × | ≤ 1.5 × the raw read | $(verdict "$load_ratio" "v <= 1.5") |
| 5. native demo (800 × 600) | native $native800 FPS | Wine demo $demo800 FPS | $(ratio "$native800" "$demo800") × | (for information) | |
| 6. exe size, stripped | quorrelin.exe $exe_kib KiB ($exe_size B) | lean loop $lean_kib KiB | $(ratio "$exe_size" "$lean_size") × | ≤ 128 KiB | $(verdict "$exe_size" "v <= 131072") |
| 6. private (dirty) memory | demo $demo_dirty KiB | lean loop $lean_dirty KiB | $(ratio "$demo_dirty" "$lean_dirty") × | (for information) | |
| 6. resident memory | demo $demo_rss KiB | lean loop $lean_rss KiB | $(ratio "$demo_rss" "$lean_rss") × | (for information) | |
EOF
)
echo
echo "$table"
echo
echo "frame rate by size (FPS; ms per frame; demo as a share of the lean loop):"
echo "$frame_rows"
[ -s "$texture_report" ] && { echo "4. loading a large picture:"; cat "$texture_report"; }

# -- the document ------------------------------------------------------------------------
cpu=$(awk -F ': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
mesa=$(dpkg-query -W -f '${Version}' libgl1-mesa-dri:i386 2>/dev/null || echo unknown)
# The command as it was given: the knobs set in the environment change what
# the figures are medians of.
command="bash tools/bench.sh"
for knob in QUORRELIN_BENCH_SIZES QUORRELIN_BENCH_SECONDS QUORRELIN_BENCH_RUNS; do
  if [ -n "${!knob:-}" ]; then
    value=${!knob}
    case "$value" in *' '*) value="\"$value\"" ;; esac
    command="$knob=$value $command"
  fi
done
{
  echo "# Performance"
  echo
  echo "Measured by \`$command\` on $(date -u '+%Y-%m-%d %H:%M UTC'): $(nproc) cores ($cpu),"
  echo "$(wine --version), Mesa $mesa (llvmpipe, software), Xvfb. Each figure is the median of"
  echo "$(awk -F '\t' '$1 == "demo" && $2 == "800x600"' "$sweep" | wc -l) runs (start-up: $(awk -F '\t' '$1 == "bare"' "$startup" | wc -l) runs);"
  echo "each comparison is a ratio of two programs measured in the same run. Absolute"
  echo "numbers vary from machine to machine; the ratios are what the goals are about."
  echo "Load average (1, 5, 15 minutes) before the measurements: $(cut -d ' ' -f 1-3 "$work/load-before" 2>/dev/null || echo unknown);"
  echo "after: $(cut -d ' ' -f 1-3 "$work/load-after" 2>/dev/null || echo unknown). Anything running beside the benchmark"
  echo "takes cores from llvmpipe and spreads the figures; a load near zero gives the steadiest ones."
  echo "The web page's section at the end says when and how it was measured:"
  echo "\`tools/bench.sh\` runs it last, and \`bench/web/page_bench.sh\` alone rewrites only it."
  echo
  echo "## Summary"
  echo
  echo "$table"
  echo
  echo "## Frame rate by window size"
  echo
  echo "All three on the same window, pixel format and context. The demo opens at"
  echo "800 × 600 and is resized to the other sizes from outside (a size message"
  echo "gives it the new client size); the two benchmark programs open at the size."
  echo "Frame rates are medians of per-second readings (the first $(printf 2) seconds of each"
  echo "run dropped), the demo's read from its own title once a second."
  echo
  echo "| window | client area | demo FPS | lean loop FPS | ceiling FPS | demo ms | lean ms | ceiling ms | demo / lean |"
  echo "|---|---|---|---|---|---|---|---|---|"
  echo -n "$frame_rows"
  echo
  echo "![Frame time against pixel count](frame-time.png)"
  echo
  echo "Per-run figures (FPS):"
  echo
  echo "| window | program | runs |"
  echo "|---|---|---|"
  echo -n "$raw_rows"
  echo
  echo "## Start-up"
  echo
  echo "From the moment before the process is spawned (\`wine program.exe\`, with the"
  echo "Wine server already running) to the first poll of the screen that shows at"
  echo "least 16 lit pixels in the middle of the window (400 × 300 pixels, every"
  echo "second pixel), taken by \`bench/perf/first_frame_probe\` on a display that"
  echo "starts black. The probe reads the screen every $poll_ms ms (median), which is"
  echo "the resolution. The bare program makes the same window and context and"
  echo "presents one cleared, non-black frame."
  echo
  echo "| program | median ms | runs (ms) |"
  echo "|---|---|---|"
  echo "| bare start | $bare_ms | $bare_runs |"
  echo "| quorrelin.exe | $demo_ms | $demo_runs |"
  echo
  echo "Where the difference goes, timed inside the lean loop (which starts as the"
  echo "demo does, median of its 800 × 600 runs): \`ResizeScene\` and \`InitScene\`"
  echo "(the shape's display list and the texture with its mipmaps) take $init_ms ms;"
  echo "the first \`DrawScene\` and \`SwapBuffers\`, to \`glFinish\`, take $first_draw_ms ms."
  echo "The demo also loads glu32.dll, which the bare program does not import."
  echo
  echo "## Loading a large picture"
  echo
  if [ -s "$texture_report" ]; then
    echo "The texture benchmark's own report (reader time beside reading the file raw):"
    echo
    echo '```'
    cat "$texture_report"
    echo '```'
  else
    echo "Not measured in this run: the texture benchmark was not built."
  fi
  echo
  echo "## Footprint"
  echo
  echo "- \`quorrelin.exe\` stripped (\`i686-w64-mingw32-strip\` on a copy), not packed:"
  echo "  $exe_size bytes ($exe_kib KiB); the lean loop, which links the same scene, $lean_size bytes."
  echo "- It imports from: $imports"
  echo "- C++ runtime pieces in it (iostreams, exception throwing and personality, type"
  echo "  information): $cxx_runtime symbols."
  echo "- Memory of the running Wine process after 5 seconds, from /proc/PID/smaps_rollup"
  echo "  (Private_Dirty, the closest to Windows' private bytes, and Rss): demo"
  echo "  $demo_dirty KiB private, $demo_rss KiB resident; lean loop $lean_dirty KiB"
  echo "  private, $lean_rss KiB resident. Most of it is Wine's and Mesa's own (the"
  echo "  lean loop carries the same)."
  echo
  if [ -e bench/perf/notes.md ]; then cat bench/perf/notes.md; fi
} >"$doc"
echo "wrote $doc and docs/frame-time.png"
