#!/usr/bin/env bash
# Builds the program for a scratch prefix, installs it there and starts the
# installed program from another folder with a fresh home: the files lie
# where the program looks, the start-up drawing shows and the font is found.
#   install_test.sh SOURCE_DIR SCRATCH_DIR C_COMPILER CXX_COMPILER
# Needs an X display (the suite runs under xvfb-run).
set -euo pipefail
src=$1 scratch=$2 cc=$3 cxx=$4
prefix=$scratch/prefix
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch/home/.dravik" "$scratch/elsewhere"
cmake -S "$src" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DDRAVIK_TESTS=OFF \
    -DDRAVIK_BENCH=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$scratch/build" -j 6 --target dravik >/dev/null
cmake --install "$scratch/build" >/dev/null

for f in bin/dravik share/dravik/font/normal.cxf share/dravik/font/README \
    share/applications/dravik.desktop share/icons/hicolor/32x32/apps/dravik.png \
    share/mime/packages/dravik.xml; do
    [ -f "$prefix/$f" ] || fail "$f not installed"
done
[ -d "$prefix/share/dravik/tool" ] || fail "no tool folder"
grep -q "$prefix/share/dravik/font" "$prefix/bin/dravik" ||
    fail "the font folder compiled in does not follow the prefix"

# A configuration file, so that no first-start message box waits for a click.
sed "s|@HOME@|$scratch/home|g" "$src/tests/database/data/config_defaults.golden" \
    >"$scratch/home/.dravik/dravikrc"

cd "$scratch/elsewhere"
HOME=$scratch/home "$prefix/bin/dravik" >"$scratch/out.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win=
for _ in $(seq 1 100); do
    win=$(xwininfo -root -tree | awk '/Dravik Version/ {print $1; exit}')
    [ -n "$win" ] && break
    kill -0 $pid 2>/dev/null || fail "the program ended: $(cat "$scratch/out.log")"
    sleep 0.1
done
[ -n "$win" ] || fail "no main window"
sleep 1  # the first drawing of the drawing area
import -window "$win" "$scratch/window.png"
kill $pid
wait $pid 2>/dev/null || true
trap - EXIT

grep -q "^Dravik " "$scratch/out.log" || fail "no start-up banner"
if grep -q "File Not Found" "$scratch/out.log"; then
    fail "a font was not found: $(cat "$scratch/out.log")"
fi
# The start-up axes are white on the black drawing area, which fills the
# middle of the window.
white=$(convert "$scratch/window.png" -gravity center -crop 50%x50%+0+0 +repage \
    -fill black +opaque white -fill white -opaque white -format '%[fx:int(mean*w*h)]' info:)
[ "$white" -gt 200 ] || fail "the start-up drawing is not shown ($white white pixels)"
echo "installed in $prefix; start-up drawing shown, font found"
