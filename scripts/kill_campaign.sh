#!/usr/bin/env bash
# The kill -9 campaign: runs the driver (tests/campaigns/kill_driver.cc), which writes
# preferences and saves the record for ever, acknowledging each write, and kills it with
# SIGKILL at a random moment, ROUNDS times over the same folder. After each kill, nothing
# acknowledged may be lost and both files must open. Uses the release build.
#   scripts/kill_campaign.sh [ROUNDS]   (default 300; CI runs 30)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-300}"
driver=build/release/tests/campaigns/kelvora_kill_driver
if [ ! -x "$driver" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target kelvora_kill_driver
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/kelvora-kill-XXXXXX")
trap 'rm -rf "$dir"' EXIT
prefs=0
record=0
for ((round = 1; round <= rounds; round++)); do
  "$driver" "$dir/data" >"$dir/acks" 2>/dev/null &
  pid=$!
  # Anywhere from the store's opening to a few hundred writes in.
  sleep "0.$(printf '%03d' $((RANDOM % 120)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  p=$(grep '^P ' "$dir/acks" | tail -1 | cut -d' ' -f2 || true)
  r=$(grep '^R ' "$dir/acks" | tail -1 | cut -d' ' -f2 || true)
  prefs=${p:-$prefs}
  record=${r:-$record}
  if ! "$driver" --check "$dir/data" "$prefs" "$record" >"$dir/check" 2>&1; then
    echo "kill campaign: round $round: acknowledged prefs $prefs, record $record:" >&2
    cat "$dir/check" >&2
    exit 1
  fi
  stale=$(awk '{print $6}' "$dir/check")
  total_stale=$(( ${total_stale:-0} + stale ))
done
echo "kill campaign: $rounds kills, nothing acknowledged lost (prefs $prefs, record $record acknowledged; $(cat "$dir/check" | cut -d' ' -f1-4)); $total_stale stale temporaries removed"
