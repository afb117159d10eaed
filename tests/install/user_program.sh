#!/usr/bin/env bash
# usage: user_program.sh BUILD_DIR SOURCE CXX
set -euo pipefail
build=$1 source=$2 cxx=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
export PKG_CONFIG_PATH="$scratch/prefix/lib/pkgconfig"
"$cxx" -std=c++20 "$source" $(pkg-config --cflags --libs shapes) -o "$scratch/hello"
VC_DISPLAY=headless "$scratch/hello" "$scratch/capture.rgba"

size=$(stat -c %s "$scratch/capture.rgba")
[ "$size" -eq $((720 * 576 * 4)) ] || { echo "capture is $size bytes"; exit 1; }
# The centre of the screen is the yellow disc: bytes 255, 200, 0, 255.
centre=$(( (288 * 720 + 360) * 4 ))
pixel=$(od -An -tu1 -j "$centre" -N4 "$scratch/capture.rgba" | tr -s ' ')
[ "$pixel" = " 255 200 0 255" ] || { echo "centre pixel is$pixel"; exit 1; }
echo "user program built with pkg-config and drew its scene"
