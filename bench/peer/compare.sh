#!/usr/bin/env bash
# Side by side on one machine, in interleaved rounds, on all cores and on two
# (LP_NUM_THREADS=2 taskset -c 0,1): the game's benchmark, Extreme Tux Racer's race (the peer,
# driven through its menus with xdotool) and a bare OpenGL 3.3 core program (gl_triangle) as
# the memory floor; and the time from launch to the first presented frame of each.
#
#   bench/peer/compare.sh [ROUNDS] [BUILD_DIR]      (default 3, build/release)
#   KELVORA_BEFORE=/path/to/older/kelvora bench/peer/compare.sh …   adds an older build's
#   benchmarks (the demo as "before", the level as "before-lv") to every round, for
#   before-and-after figures.
#
# Needs Xvfb, xdotool and the peer (Debian: extremetuxracer); none of it is part of the game.
# The peer's options file (~/.etr/options.txt) is set for 1280x720 full screen without a frame
# cap while it runs, and put back after.
set -u
rounds=${1:-3}
build=$(realpath "${2:-build/release}")
here=$(dirname "$(realpath "$0")")
game=$build/app/kelvora
triangle=$build/bench/peer/gl_triangle
probe=$build/bench/peer/present_probe.so
[ -f "$probe" ] || probe=$build/bench/peer/libpresent_probe.so
work=$(mktemp -d /tmp/kelvora-peer.XXXXXX)
etr=$(command -v etr || echo /usr/games/etr)
for tool in Xvfb xdotool "$etr" "$game" "$triangle" "$probe"; do
  command -v "$tool" >/dev/null 2>&1 || [ -e "$tool" ] || { echo "compare.sh: missing $tool" >&2; exit 2; }
done

options=$HOME/.etr/options.txt
mkdir -p "$HOME/.etr"
[ -f "$options" ] && cp "$options" "$work/options.saved"
printf '[fullscreen] 1\n[res_type] 0\n[framerate] 1000\n' > "$options"

servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  if [ -f "$work/options.saved" ]; then cp "$work/options.saved" "$options"; else rm -f "$options"; fi
}
trap cleanup EXIT

# One X server per core setting, pinned like the programs it serves.
start_server() {  # display, prefix...
  local d=$1; shift
  "$@" Xvfb "$d" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  servers+=($!)
  sleep 1
}
start_server :91
start_server :92 taskset -c 0,1

peak_of() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status" 2>/dev/null; }
first_frame() {  # launch log, probe log
  awk 'NR == FNR {t0 = $1; next} FNR == 1 {printf "%.3f", $1 - t0}' "$1" "$2" 2>/dev/null
}
fps_after() {  # probe log, seconds to skip from the first frame: frames per second after it
  awk -v skip="$2" 'NR == 1 {t0 = $1} $1 > t0 + skip {n++; if (n == 1) a = $1; b = $1} END {if (n > 1) printf "%.1f", (n - 1) / (b - a)}' "$1"
}

benchmark() {  # label, name, binary, benchmark argument ("" or level), display, prefix...
  local label=$1 name=$2 binary=$3 what=$4 d=$5; shift 5
  local out=$work/game.txt
  DISPLAY=$d "$@" "$binary" --benchmark $what --data-dir "$work/data" > "$out" 2>/dev/null
  printf '%-7s %-9s %s fps (p50 %s p99 %s ms, main thread busy %s ms), bare %s fps, peak %s MiB\n' "$label" "$name" \
    "$(awk '/^frames:/ {print $(NF-1)}' "$out")" "$(awk '/^frame time/ {print $5}' "$out")" \
    "$(awk '/^frame time/ {print $9}' "$out")" "$(awk '/^main thread busy/ {print $4}' "$out")" \
    "$(awk '/^bare/ {print $10}' "$out")" "$(awk '/^peak memory/ {print $3}' "$out")"
}

run_game() {  # label, display, prefix...
  local label=$1 d=$2; shift 2
  benchmark "$label" kelvora "$game" "" "$d" "$@"
  benchmark "$label" level "$game" level "$d" "$@"
  if [ -n "${KELVORA_BEFORE:-}" ]; then
    benchmark "$label" before "$KELVORA_BEFORE" "" "$d" "$@"
    benchmark "$label" before-lv "$KELVORA_BEFORE" level "$d" "$@"
  fi
  # Launch to the first presented frame of the game's own start.
  # and the menu's load (the run report counts from the start of main).
  rm -f "$work/report.json"
  DISPLAY=$d PRESENT_PROBE_LOG=$work/game.probe LD_PRELOAD=$probe "$@" "$here/launch.py" "$work/game.launch" \
    "$game" --until-scene Menu --report "$work/report.json" --data-dir "$work/data" >/dev/null 2>&1
  local menu
  menu=$(python3 -c 'import json, sys; print(next((round(s["wallMs"]) for s in json.load(open(sys.argv[1]))["scenes"] if s["name"] == "Menu"), "?"))' \
    "$work/report.json" 2>/dev/null)
  printf '%-7s kelvora   first frame %s s after launch, the first drawn by the game %s s, Menu loaded %s ms after main\n' "$label" \
    "$(first_frame "$work/game.launch" "$work/game.probe")" \
    "$(awk 'NR == FNR {t0 = $1; next} FNR == 2 {printf "%.3f", $1 - t0}' "$work/game.launch" "$work/game.probe")" "$menu"
}

run_triangle() {  # label, display, prefix...
  local label=$1 d=$2; shift 2
  DISPLAY=$d PRESENT_PROBE_LOG=$work/tri.probe LD_PRELOAD=$probe "$@" "$here/launch.py" "$work/tri.launch" \
    "$triangle" --seconds 3 > "$work/tri.txt" 2>/dev/null
  printf '%-7s triangle  %s fps, peak %s MiB, first frame %s s after launch\n' "$label" \
    "$(awk '/fps/ {print $(NF-1)}' "$work/tri.txt")" "$(awk '/^peak memory/ {print $3}' "$work/tri.txt")" \
    "$(first_frame "$work/tri.launch" "$work/tri.probe")"
}

run_peer() {  # label, display, prefix...
  local label=$1 d=$2; shift 2
  local fps="" peak="" attempt
  # A click can land before the peer's menu is up (on a busy machine its start takes longer):
  # wait for its first presented frames, and play again when no race frames came.
  for attempt in 1 2 3; do
    rm -f "$work/etr.probe"
    DISPLAY=$d PRESENT_PROBE_LOG=$work/etr.probe LD_PRELOAD=$probe vblank_mode=0 "$@" "$here/launch.py" "$work/etr.launch" \
      "$etr" >/dev/null 2>&1 &
    local pid=$! i
    for i in $(seq 100); do [ -s "$work/etr.probe" ] && break; sleep 0.1; done
    sleep $((4 + attempt))
    DISPLAY=$d xdotool mousemove 640 465 click 1   # the player's "Enter"
    sleep $((1 + attempt))
    DISPLAY=$d xdotool mousemove 640 352 click 1   # "Practice"
    sleep $((1 + attempt))
    DISPLAY=$d xdotool mousemove 777 631 click 1   # "Race!" on Bunny Hill
    sleep 14                                       # the course loads
    local mark
    mark=$(tail -1 "$work/etr.probe")
    sleep 6
    peak=$(peak_of "$pid")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    fps=$(awk -v m="$mark" '$1 > m {n++; if (n == 1) a = $1; b = $1} END {if (n > 1) printf "%.1f", (n - 1) / (b - a)}' "$work/etr.probe")
    [ -n "$fps" ] && break
  done
  printf '%-7s etr race  %s fps, peak %s MiB, first frame %s s after launch\n' "$label" "$fps" "$peak" \
    "$(first_frame "$work/etr.launch" "$work/etr.probe")"
}

echo "peer comparison, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%H:%M) UTC"
for round in $(seq "$rounds"); do
  echo "round $round"
  run_game all :91
  run_peer all :91
  run_triangle all :91
  run_game 2cores :92 env LP_NUM_THREADS=2 taskset -c 0,1
  run_peer 2cores :92 env LP_NUM_THREADS=2 taskset -c 0,1
  run_triangle 2cores :92 env LP_NUM_THREADS=2 taskset -c 0,1
done
echo "load after $(cut -d' ' -f1-3 /proc/loadavg)"
