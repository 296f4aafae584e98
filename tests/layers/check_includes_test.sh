#!/usr/bin/env bash
# The layer check against small trees, one include each: those reaching up
# or sideways fail and are named, those reaching down pass.
# usage: check_includes_test.sh <check_includes.sh>
set -uo pipefail
check=${1:?usage: check_includes_test.sh <check_includes.sh>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file, the line it holds, and whether the check must pass with it.
cases=(
    'mesh/shape_list.cpp|#include "render/scene.h"|fail'
    'texture/texture_file.cpp|#include "render/gl_api.h"|fail'
    'core/state.cpp|#include "gl/gl_api.h"|fail'
    'gl/gl_api.h|#include "mesh/tube.h"|fail'
    'mesh/tube.cpp|  #  include "texture/bmp_reader.h"|fail'
    'render/scene_init.cpp|#include "app/common/shell.h"|fail'
    'render/webgl2/scene.cpp|#include "app/web/internal.h"|fail'
    'app/common/frame_title.cpp|#include "app/sdl/internal.h"|fail'
    'app/sdl/window.cpp|#include "app/win32/api.h"|fail'
    'core/fault.cpp|#include "tests/core/fault_sites.h"|fail'
    'app/loose.cpp|#include "core/state.h"|fail'
    'picture/picture_load.cpp|#include "app/sdl/internal.h"|fail'
    'picture/picture_load.cpp|#include "render/scene.h"|fail'
    'picture/picture_png.cpp|#include "gl/gl_api.h"|fail'
    'picture/picture_load.cpp|#include <SDL.h>|fail'
    'picture/picture_load.cpp|  #  include <SDL_image.h>|fail'
    'texture/picture_scale.cpp|#include "picture/picture_load.h"|fail'
    'texture/rgba_picture.cpp|#include <X11/Xlib.h>|fail'
    'mesh/shape_list.cpp|#include "gl/gl_api.h"|pass'
    'gl/gl_api.cpp|#include "core/platform.h"|pass'
    'texture/texture_file.cpp|#include "core/platform.h"|pass'
    'render/webgl2/scene.cpp|#include "mesh/tube_mesh.h"|pass'
    'app/web/window.cpp|#include "render/webgl2/scene.h"|pass'
    'app/win32/window.cpp|#include "app/common/shell.h"|pass'
    'mesh/tube.cpp|#include <cmath>|pass'
    'picture/picture_load.cpp|#include "texture/bmp_reader.h"|pass'
    'app/sdl/main.cpp|#include "picture/picture_load.h"|pass'
    'app/sdl/picture_shell.cpp|#include <SDL_image.h>|pass'
)

failures=0
n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    n=$((n + 1))
    tree="$work/$n"
    mkdir -p "$tree/core" "$tree/$(dirname "$file")"
    # Something every tree includes rightly, so that none is empty.
    printf '#pragma once\n#include "core/state.h"\n' >"$tree/core/state.h"
    printf '%s\n' "$line" >"$tree/$file"
    output=$(bash "$check" "$tree" 2>&1)
    rc=$?
    if [ "$expected" = fail ]; then
        if [ $rc -eq 0 ] || [[ "$output" != *"$file"* ]]; then
            echo "FAIL: $file with '$line' passed or was not named: $output"
            failures=$((failures + 1))
        fi
    elif [ $rc -ne 0 ]; then
        echo "FAIL: $file with '$line' was refused: $output"
        failures=$((failures + 1))
    fi
done

# An empty tree must not pass as a clean one.
mkdir -p "$work/empty"
if bash "$check" "$work/empty" >/dev/null 2>&1; then
    echo "FAIL: a tree without includes passed"
    failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "all layer cases behave"
exit $((failures > 0))
