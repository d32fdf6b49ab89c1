#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each on its corpus.
#   scripts/fuzz.sh                      every target for 60 s
#   scripts/fuzz.sh --time 5             every target for 5 s (CI's short run)
#   scripts/fuzz.sh --runs 10000000      every target until it has run that many inputs
#   scripts/fuzz.sh --jobs 4 record wav  two targets, side by side
# Each run starts from the seed corpus kept in fuzz/corpus/<target> and grows its own copy in
# build/fuzz/corpus/<target>; anything found (crash, leak, timeout, broken property) is kept in
# build/fuzz/findings/<target>/ and makes the script fail. A line per target tells how many
# inputs ran.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
runs=""
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n 2,10p "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=(prefs_array_codec documents record time_answer pictures wav settings text_table social_records)
fi

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

out=build/fuzz
mkdir -p "$out/logs"
limit=(-max_total_time="$seconds")
if [ -n "$runs" ]; then limit=(-runs="$runs"); fi

run_one() {
  local t="$1"
  local corpus="$out/corpus/$t" findings="$out/findings/$t" log="$out/logs/$t.log"
  mkdir -p "$corpus" "$findings"
  # Leaks are looked for too; a single input may take at most 10 s and 2 GiB.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/fuzz/kelvora_fuzz_$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1
  echo $? >"$out/logs/$t.rc"
}

status=0
for t in "${targets[@]}"; do
  if [ ! -x "$out/fuzz/kelvora_fuzz_$t" ]; then
    echo "fuzz: no target $t" >&2
    exit 2
  fi
  rm -f "$out/logs/$t.rc"
  (set +e; run_one "$t") &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait

for t in "${targets[@]}"; do
  if [ "$(cat "$out/logs/$t.rc" 2>/dev/null)" = 0 ]; then result=ok; else result=FOUND; status=1; fi
  executed=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/logs/$t.log" | awk '{print $2}' || true)
  printf 'fuzz: %-18s %-5s %12s inputs  (log: %s)\n' "$t" "$result" "${executed:-?}" "$out/logs/$t.log"
  if [ "$result" = FOUND ]; then
    grep -E 'ERROR|BROKEN|SUMMARY|Test unit written' "$out/logs/$t.log" | head -5 | sed 's/^/fuzz:   /'
  fi
done
exit $status
