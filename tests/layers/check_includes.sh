#!/usr/bin/env bash
# Each folder of the program includes only from itself and the layers below
# it, bottom to top: core/; gl/ (the GL table); mesh/ and texture/ (side by
# side, neither sees the other); picture/ (the native program's decoders,
# above texture/ and, being pure logic, without GL); render/; app/common/;
# the shells app/win32/, app/sdl/ and app/web/, each seeing none of the
# others. Every quoted #include names its file from the root, so its first
# folder (two for app/) tells its layer. SDL's and Xlib's headers (<SDL.h>,
# <X11/Xlib.h>) belong to the SDL shell alone. Prints each include that
# reaches up or sideways and fails.
# usage: check_includes.sh <source root>
set -uo pipefail
root=${1:?usage: check_includes.sh <source root>}
cd "$root" || exit 2

# The folders a file of the given folder may include from.
allowed() {
    case $1 in
    core) echo "core" ;;
    gl) echo "core gl" ;;
    mesh) echo "core gl mesh" ;;
    texture) echo "core gl texture" ;;
    picture) echo "core texture picture" ;;
    render) echo "core gl mesh texture picture render" ;;
    app/common) echo "core gl mesh texture picture render app/common" ;;
    app/win32 | app/sdl | app/web) echo "core gl mesh texture picture render app/common $1" ;;
    *) return 1 ;;
    esac
}

# The layer of a path from the root: its first folder, or two for app/.
layer() {
    case $1 in
    app/*/*) echo "${1%%/*}/$(echo "$1" | cut -d/ -f2)" ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
    esac
}

bad=0
seen=0
while IFS= read -r -d '' file; do
    from=$(layer "$file")
    if ! may=$(allowed "$from"); then
        echo "$file: in no layer"
        bad=1
        continue
    fi
    while IFS= read -r line; do
        seen=1
        included=$(echo "$line" | sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/')
        to=$(layer "$included")
        if ! [[ " $may " == *" $to "* ]]; then
            echo "$file: includes \"$included\", above or beside its layer ($from)"
            bad=1
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
    if [ "$from" != app/sdl ]; then
        while IFS= read -r line; do
            seen=1
            header=$(echo "$line" | sed -E 's/.*(<[^>]*>).*/\1/')
            echo "$file: includes $header, the SDL shell's alone (app/sdl)"
            bad=1
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|X11/)' "$file")
    fi
done < <(find core gl mesh texture picture render app -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null)

# A tree in which nothing was read proves nothing.
if [ $seen -eq 0 ]; then
    echo "no #include found under $root"
    exit 1
fi
exit $bad
