#!/usr/bin/env bash
# -DBUILD_TESTING=OFF configures on a machine without the test packages: in a scratch folder,
# with CMake told that GoogleTest, GoogleMock and Google Benchmark cannot be found and pkg-config
# shown no libXfixes, the game and the simulator are still configured, and no test is.
set -euo pipefail
root=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# pkg-config's folders without the X libraries the window checks' cursor probe needs.
mkdir -p "$work/pc"
for dir in $(pkg-config --variable pc_path pkg-config | tr ':' ' '); do
  [ -d "$dir" ] && find "$dir" -maxdepth 1 -name '*.pc' ! -name 'xfixes.pc' ! -name 'x11.pc' -exec ln -sf {} "$work/pc/" \;
done
PKG_CONFIG_LIBDIR=$work/pc cmake -S "$root" -B "$work/build" -G Ninja -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
targets=$(ninja -C "$work/build" -t targets all)
for wanted in velmora velmora-installed velmora-sim; do
  grep -q "^$wanted: " <<<"$targets" || { echo "no target $wanted"; exit 1; }
done
for unwanted in velmora_tests velmora_bench cursor_probe fuzz_replay_scenario; do
  if grep -q "^$unwanted: " <<<"$targets"; then echo "$unwanted is configured without the tests"; exit 1; fi
done
if grep -q 'add_test' "$work/build/CTestTestfile.cmake" 2>/dev/null; then echo "tests are registered"; exit 1; fi
echo "configured without the test packages"
