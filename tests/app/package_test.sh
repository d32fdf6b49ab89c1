#!/usr/bin/env bash
# Builds the Debian package from the build and looks inside: the game, the launcher entry, the
# icons, the metadata and the manual page under /usr, and the libraries it needs as
# dependencies, so that `apt install ./kelvora_*.deb` pulls them in on a fresh machine.
set -euo pipefail
build=$1
command -v dpkg-deb > /dev/null || { echo "no dpkg-deb: the package is not built"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > cpack.log 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/kelvora_*.deb)
files=$(dpkg-deb -c "$deb")
for f in ./usr/bin/kelvora ./usr/share/kelvora/settings.json ./usr/share/applications/com.vantrel.kelvora.desktop \
         ./usr/share/icons/hicolor/256x256/apps/com.vantrel.kelvora.png ./usr/share/metainfo/com.vantrel.kelvora.metainfo.xml \
         ./usr/share/man/man6/kelvora.6.gz; do
  grep -q " $f\$" <<< "$files" || { echo "not in the package: $f"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libbullet fonts-dejavu-core libcurl libavformat libavcodec libswscale; do
  grep -q "$lib" <<< "$depends" || { echo "the package does not depend on $lib: $depends"; exit 1; }
done
echo "package $(basename "$deb") holds the game and names its dependencies"
