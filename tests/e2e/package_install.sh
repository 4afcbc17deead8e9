#!/usr/bin/env bash
# The Debian package made from this build: its name, dependencies and files, the desktop entry
# and AppStream data through their validators, and the installed game unpacked into a folder of
# its own: its version, then a first start under Xvfb to the title (compared with the
# simulator's), with its settings landing in the user's data folder and nothing in the folder it
# was started from. --savedir sends them elsewhere.
set -euo pipefail
game=$1
sim=$2
root=$3
build=$(dirname "$game")
work=$(mktemp -d)
. "$root/tests/e2e/lib/window.bash"
trap 'window_cleanup; rm -rf "$work"' EXIT

version=$("$sim" --version | sed 's/^velmora-sim //')
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "no version from the simulator: '$version'"; exit 1; }
[ "$("$game" --version)" = "velmora $version" ] || { echo "the game says '$("$game" --version)', not velmora $version"; exit 1; }
"$game" --help | grep -q -- '--savedir' || { echo "--help does not list --savedir"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$work/pkg/velmora_${version}_amd64.deb
[ -f "$deb" ] || { echo "no $deb"; ls "$work/pkg"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libvorbisfile3 libfmt9 libunibreak1 libpng16-16 libc6; do
  [[ "$depends" == *"$lib "* || "$depends" == *"$lib" ]] || { echo "Depends lacks $lib: $depends"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "package version $(dpkg-deb -f "$deb" Version)"; exit 1; }
description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$description")" -ge 3 ] && ! grep -q '^ *;' <<<"$description" ||
  { echo "the package's description is malformed:"; echo "$description"; exit 1; }

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
for file in bin/velmora share/applications/org.velmora.Velmora.desktop share/metainfo/org.velmora.Velmora.metainfo.xml \
  share/icons/hicolor/16x16/apps/org.velmora.Velmora.png share/icons/hicolor/32x32/apps/org.velmora.Velmora.png \
  share/icons/hicolor/48x48/apps/org.velmora.Velmora.png share/icons/hicolor/64x64/apps/org.velmora.Velmora.png \
  share/icons/hicolor/scalable/apps/org.velmora.Velmora.svg share/doc/velmora/copyright \
  share/doc/velmora/LICENSE-NotoSansCJK.txt; do
  [ -s "$usr/$file" ] || { echo "the package has no $file"; (cd "$work/root" && find . -type f); exit 1; }
done
for size in 16 32 48 64; do
  [ "$(identify -format %wx%h "$usr/share/icons/hicolor/${size}x${size}/apps/org.velmora.Velmora.png")" = "${size}x${size}" ] ||
    { echo "the ${size}x${size} icon is another size"; exit 1; }
done
desktop-file-validate "$usr/share/applications/org.velmora.Velmora.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/org.velmora.Velmora.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; exit 1; }
grep -q "<release version=\"$version\"" "$usr/share/metainfo/org.velmora.Velmora.metainfo.xml" ||
  { echo "the AppStream releases do not name $version"; exit 1; }
[ "$("$usr/bin/velmora" --version)" = "velmora $version" ] || { echo "the installed game is not $version"; exit 1; }

# The simulator's first start: the logo skipped, English chosen, the title.
mkdir -p "$work/sim"
printf '60 tap 480 270\n120 tap 480 285\n' >"$work/input"
"$sim" --workdir "$work/sim" --ticks 175 --input "$work/input" --screenshot 115:"$work/sim-language.png" \
  --screenshot 170:"$work/sim-title.png" --state-out "$work/sim.json" 2>/dev/null
jq -e '.scene == "title"' "$work/sim.json" >/dev/null || { echo "the simulator is not on the title"; exit 1; }

# The installed game, started from a folder of its own with a home of its own.
mkdir -p "$work/home" "$work/cwd"
start_display
cd "$work/cwd"
HOME=$work/home XDG_DATA_HOME='' launch_game "$usr/bin/velmora" "$work/real.log"
sleep 1
xdotool mousemove --window "$window" 480 270 click 1
compare_with_sim language
xdotool mousemove --window "$window" 480 285 click 1
compare_with_sim title
stop_game
saves=$work/home/.local/share/velmora/savedata
grep -q '"language": "en"' "$saves/settings.json" || { echo "no English settings in $saves"; ls -la "$saves" 2>&1; exit 1; }
[ "$(stat -c %a "$saves")" = 755 ] || { echo "the save folder has mode $(stat -c %a "$saves")"; exit 1; }
[ ! -e "$work/cwd/savedata" ] || { echo "the installed game wrote savedata/ into the folder it was started from"; exit 1; }

# XDG_DATA_HOME, when absolute, is the data folder; --savedir overrides both.
HOME=$work/home XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy "$usr/bin/velmora" --ticks 30 2>"$work/real2.log"
[ -f "$work/data/velmora/savedata/settings.json" ] || { echo "XDG_DATA_HOME was not used"; exit 1; }
HOME=$work/home XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy "$usr/bin/velmora" --savedir "$work/mine" --ticks 30 \
  2>"$work/real3.log"
[ -f "$work/mine/settings.json" ] || { echo "--savedir was not used"; exit 1; }
[ ! -e "$work/cwd/savedata" ] || { echo "savedata/ appeared in the working folder"; exit 1; }
echo "package $deb: installed, validated and started"
