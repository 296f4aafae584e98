#!/usr/bin/env bash
# Frame rate of the native program beside the Windows exe under Wine, on the
# same virtual display (Xvfb, Mesa's llvmpipe for both). Each runs for a
# while; its title is read once a second and the first readings (start-up)
# are dropped. Prints one line per program: median, lowest and highest.
#
#   bench/native_vs_wine/frame_rate.sh NATIVE-BIN-DIR WINDOWS-BIN-DIR [SECONDS]
# e.g. bench/native_vs_wine/frame_rate.sh build/release/bin build/windows/bin 12
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
native_dir=$(cd "${1:?native bin dir}" && pwd)
windows_dir=$(cd "${2:?windows bin dir}" && pwd)
seconds=${3:-12}
skip=3

source "$repo/tools/wine-session.sh"

# Prints "median lowest highest" of the frame rates the title showed.
measure() {
    local dir=$1
    shift
    (cd "$dir" && exec setsid "$@" </dev/null >/dev/null 2>&1) &
    local pid=$! window="" rates=()
    for _ in $(seq 1 300); do
        window=$(xwininfo -root -children 2>/dev/null |
            sed -n -E 's/^ *(0x[0-9a-f]+) "Quorrelin by Orbelund.*$/\1/p' | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "no window" >&2
        kill -KILL -- "-$pid" 2>/dev/null
        return 1
    fi
    for i in $(seq 1 "$seconds"); do
        sleep 1
        local title
        title=$(xdotool getwindowname "$window" 2>/dev/null)
        if [ "$i" -gt "$skip" ] && [[ "$title" =~ \[([0-9]+)\ FPS\] ]]; then
            rates+=("${BASH_REMATCH[1]}")
        fi
    done
    xdotool keydown --window "$window" Escape 2>/dev/null
    sleep 1
    xdotool keyup --window "$window" Escape 2>/dev/null
    # The press may have gone through XTEST and be held in the server.
    xdotool keyup Escape 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    printf '%s\n' "${rates[@]}" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR) printf "%d %d %d %d\n", v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}

echo "frame rate, frames per second over ${seconds} s (first ${skip} readings dropped), $(nproc) cores"
printf '%-28s %8s %8s %8s %8s\n' program median lowest highest readings
read -r m lo hi n < <(measure "$native_dir" ./quorrelin)
printf '%-28s %8s %8s %8s %8s\n' "native (SDL2, Linux)" "$m" "$lo" "$hi" "$n"
read -r m lo hi n < <(measure "$windows_dir" wine quorrelin.exe)
printf '%-28s %8s %8s %8s %8s\n' "quorrelin.exe under Wine" "$m" "$lo" "$hi" "$n"
