#!/usr/bin/env bash
# Draws frame time against pixel count with ImageMagick's drawing primitives.
#   plot_frame_time.sh points.tsv out.png
# points.tsv: program <tab> pixels <tab> milliseconds per frame, one line per
# measured size; the lines of one program are joined in the order given.
set -euo pipefail
points=$1
out=$2
mvg=$(mktemp)
trap 'rm -f "$mvg"' EXIT

awk -F '\t' '
  { name[NR] = $1; px[NR] = $2; ms[NR] = $3
    if ($2 > maxx) maxx = $2
    if ($3 > maxy) maxy = $3
    if (!($1 in seen)) { seen[$1] = 1; order[++programs] = $1 } }
  function nice(v,   step) {  # a round axis end at or above v
    step = 10 ^ int(log(v) / log(10))
    while (step < v) { if (step * 2 >= v) return step * 2; if (step * 5 >= v) return step * 5; step *= 10 }
    return step
  }
  function X(v) { return left + v / xend * (right - left) }
  function Y(v) { return bottom - v / yend * (bottom - top) }
  END {
    width = 960; height = 600; left = 90; right = 720; top = 50; bottom = 520
    xend = nice(maxx / 1e6) * 1e6; yend = nice(maxy * 1.1)
    colour["demo"] = "#c0392b"; colour["lean"] = "#2471a3"; colour["ceiling"] = "#7d7d7d"
    colour["native"] = "#1e8449"
    label["demo"] = "quorrelin.exe (Wine)"; label["lean"] = "lean loop (Wine)"
    label["ceiling"] = "ceiling: clear + swap (Wine)"; label["native"] = "native demo"
    printf "viewbox 0 0 %d %d\n", width, height
    print "fill white rectangle 0,0 " width "," height
    print "font-size 14"
    print "fill black text 90,30 \"Frame time against pixel count, Mesa llvmpipe\""
    print "stroke #dddddd stroke-width 1"
    for (i = 0; i <= 5; i++) {
      printf "line %.1f,%d %.1f,%d\n", X(xend * i / 5), top, X(xend * i / 5), bottom
      printf "line %d,%.1f %d,%.1f\n", left, Y(yend * i / 5), right, Y(yend * i / 5)
    }
    print "stroke black stroke-width 1.5"
    printf "line %d,%d %d,%d\n", left, bottom, right, bottom
    printf "line %d,%d %d,%d\n", left, bottom, left, top
    print "stroke none fill black font-size 12"
    for (i = 0; i <= 5; i++) {
      printf "text %.1f,%d \"%.2g\"\n", X(xend * i / 5) - 10, bottom + 18, xend * i / 5 / 1e6
      printf "text %d,%.1f \"%.3g\"\n", left - 45, Y(yend * i / 5) + 4, yend * i / 5
    }
    printf "text %d,%d \"client pixels (millions)\"\n", (left + right) / 2 - 70, bottom + 45
    printf "text 10,%d \"ms per frame\"\n", top - 10
    for (p = 1; p <= programs; p++) {
      n = order[p]; c = (n in colour) ? colour[n] : "black"
      line = ""
      for (i = 1; i <= NR; i++) if (name[i] == n) line = line sprintf(" %.1f,%.1f", X(px[i]), Y(ms[i]))
      printf "stroke %s stroke-width 2 fill none polyline%s\n", c, line
      for (i = 1; i <= NR; i++) if (name[i] == n)
        printf "stroke %s fill %s circle %.1f,%.1f %.1f,%.1f\n", c, c, X(px[i]), Y(ms[i]), X(px[i]) + 3.5, Y(ms[i])
      ly = top + 20 + (p - 1) * 24
      printf "stroke %s stroke-width 3 line %d,%d %d,%d\n", c, right + 15, ly, right + 45, ly
      printf "stroke none fill black text %d,%d \"%s\"\n", right + 52, ly + 5, (n in label) ? label[n] : n
    }
  }' "$points" >"$mvg"

convert "mvg:$mvg" "$out"
