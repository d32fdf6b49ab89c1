#!/usr/bin/env bash
# Sets up the machine, builds Kelvora and runs every test.
#   scripts/test.sh              release build
#   scripts/test.sh --sanitize   debug build with AddressSanitizer and UndefinedBehaviorSanitizer
#   scripts/test.sh --tsan       build with ThreadSanitizer (scripts/tsan.supp names the
#                                outside libraries' own races it is told to ignore)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=release
if [ "${1:-}" = "--sanitize" ]; then
  preset=debug
elif [ "${1:-}" = "--tsan" ]; then
  preset=tsan
fi

bash scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"

# Tests that draw need a display; a virtual one serves where there is none.
run=(ctest --preset "$preset" -j "$(nproc)")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"
else
  "${run[@]}"
fi
