#!/usr/bin/env bash
# Installs a build into a scratch prefix and builds a user's C11 program (prog.c)
# against it one of three ways, runs it headless and checks its capture:
#   shared  pkg-config --cflags --libs shapes       (the shared libraries)
#   static  pkg-config --static --cflags --libs shapes, with only the static
#           archives installed (the development component alone)
#   cmake   find_package(shapes) and shapes::shapes from a C project
# usage: user_program.sh BUILD_DIR shared|static|cmake [CC [TOOLCHAIN_FILE EMULATOR...]]
# (a cross build passes its toolchain file and the command that runs its programs)
set -euo pipefail
build=$1 way=$2 cc=${3:-cc} toolchain=${4:-}
emulator=("${@:5}")
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"

case $way in
  shared)
    cmake --install "$build" --prefix "$prefix" >/dev/null
    "$cc" -std=c11 -Wall -Werror "$here/prog.c" $(pkg-config --cflags --libs shapes) \
      -Wl,-rpath,"$prefix/lib" -o "$scratch/prog"
    readelf -d "$scratch/prog" | grep -q 'NEEDED.*libshapes\.so\.1' \
      || { echo "the program does not use libshapes.so.1"; exit 1; } ;;
  static)
    cmake --install "$build" --prefix "$prefix" --component Development >/dev/null
    "$cc" -std=c11 -Wall -Werror "$here/prog.c" $(pkg-config --static --cflags --libs shapes) \
      -o "$scratch/prog"
    ! readelf -d "$scratch/prog" | grep -q 'NEEDED.*lib\(shapes\|vcplatform\)' \
      || { echo "the program uses a shared library of ours"; exit 1; } ;;
  cmake)
    cmake --install "$build" --prefix "$prefix" >/dev/null
    CC=$cc cmake -S "$here/cmake_user" -B "$scratch/user" -DCMAKE_PREFIX_PATH="$prefix" \
      ${toolchain:+--toolchain "$toolchain"} -DUSER_PROGRAM_SOURCE="$here/prog.c" >/dev/null
    cmake --build "$scratch/user" >/dev/null
    cp "$scratch/user/prog" "$scratch/prog" ;;
  *) echo "unknown way: $way"; exit 2 ;;
esac

VC_DISPLAY=headless VC_REFRESH_HZ=0 "${emulator[@]}" "$scratch/prog" "$scratch/capture.rgba"

size=$(stat -c %s "$scratch/capture.rgba")
[ "$size" -eq $((720 * 576 * 4)) ] || { echo "capture is $size bytes"; exit 1; }
# pixel X Y: the RGBA bytes at (X, Y), rows counted from the bottom.
pixel() { od -An -tu1 -j $(( ($2 * 720 + $1) * 4 )) -N4 "$scratch/capture.rgba" | tr -s ' '; }
expect() {
  local got; got=$(pixel "$1" "$2")
  [ "$got" = " $3" ] || { echo "pixel ($1, $2) is$got, expected $3 ($4)"; exit 1; }
}
expect 360 288 "255 200 0 255" "the yellow disc drawn by the library"
expect 60 60 "0 255 0 255" "the square made with VGU, drawn with OpenVG"
expect 700 500 "0 0 64 255" "the background"
echo "user program built the $way way and drew its scene"
