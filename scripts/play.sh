#!/usr/bin/env bash
# Sets up the machine, builds Kelvora and plays it (headless when there is no display).
# Arguments are passed to the game: scripts/play.sh --help
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kelvora
exec build/release/app/kelvora "$@"
