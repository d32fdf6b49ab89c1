#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks the launcher entry, icons, metadata and manual
# page are where desktops look for them, validates the entry and the metadata with the
# desktop's own tools when they are present, and plays the installed game headless to the menu
# from its packaged files (the source tree hidden from it).
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

app=com.vantrel.kelvora
for f in bin/kelvora bin/kelvora-server share/kelvora/settings.json share/applications/$app.desktop \
         share/metainfo/$app.metainfo.xml share/man/man6/kelvora.6.gz \
         share/icons/hicolor/48x48/apps/$app.png share/icons/hicolor/256x256/apps/$app.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/$app.desktop"
else
  echo "desktop-file-validate not present: the entry is not validated"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml"
else
  echo "appstreamcli not present: the metadata is not validated"
fi
if command -v man > /dev/null; then
  man -l "$prefix/share/man/man6/kelvora.6.gz" 2>&1 | grep -q "F12" || { echo "the manual page does not render"; exit 1; }
fi

# The installed game must read its own copy of the packaged files.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/kelvora" --headless --verbose --until-scene Menu \
      --data-dir "$work/data" --report "$work/report.json" --set Device.internetReachability=none 2>&1)
echo "$out" | grep -q "APP: Packaged files in $prefix/share/kelvora" || { echo "$out"; echo "not reading its installed files"; exit 1; }
grep -q '"Menu"' "$work/report.json" || { echo "$out"; echo "the menu did not load"; exit 1; }
echo "installed game reached the menu"
