#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang++) and runs each of them
# for a while on seed corpora under build-fuzz/corpus-NAME. Exits non-zero when
# a target crashes or reports a sanitizer error.
#
#   scripts/fuzz.sh [seconds per target]     (default 60; also FUZZ_SECONDS)
set -u -o pipefail

cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
seconds=${1:-${FUZZ_SECONDS:-60}}
jobs=${FUZZ_BUILD_JOBS:-2}

targets=(fuzz_cardfile fuzz_accounts fuzz_userstats fuzz_wav)
declare -A max_len=(
  [fuzz_cardfile]=16384    # header and about 90 cards
  [fuzz_accounts]=24000    # five account records
  [fuzz_userstats]=4096    # header and about 60 card records
  [fuzz_wav]=4096          # a short sound
)

echo "== configuring and building the fuzz preset"
cmake --preset fuzz >/dev/null || exit 1
build_targets=(fuzz_seeds)
for t in "${targets[@]}"; do
  [[ -f $root/fuzz/$t.cpp ]] && build_targets+=("$t")
done
cmake --build --preset fuzz --target "${build_targets[@]}" -j"$jobs" || exit 1

echo "== seed corpora"
"$build/fuzz/fuzz_seeds" "$build" || exit 1
shopt -s nullglob
for qlc in "$root"/build*/program/CardList/*.qlc; do
  cp -f "$qlc" "$build/corpus-cardfile/"
done
mkdir -p "$build/corpus-wav"
for wav in "$root"/build*/program/Media/*.wav; do
  head -c 4096 "$wav" > "$build/corpus-wav/$(basename "$wav")"
done
shopt -u nullglob

failed=()
skipped=()
for t in "${targets[@]}"; do
  bin=$build/fuzz/$t
  name=${t#fuzz_}
  if [[ ! -x $bin ]]; then
    echo "== $t: not built (no fuzz/$t.cpp), skipped"
    skipped+=("$t")
    continue
  fi
  corpus=$build/corpus-$name
  artifacts=$build/artifacts-$name
  mkdir -p "$corpus" "$artifacts"
  log=$build/$t.log
  echo "== $t: ${seconds} s on $(find "$corpus" -type f | wc -l) seed files (log: ${log#$root/})"
  "$bin" "$corpus" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=20 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  grep -E '^#[0-9]+.*(DONE|pulse)|stat::number_of_executed_units|stat::new_units_added' "$log" | tail -3
  if (( rc != 0 )); then
    echo "!! $t failed (exit $rc); see ${log#$root/} and ${artifacts#$root/}/"
    grep -E 'ERROR|SUMMARY|runtime error|deadly signal' "$log" | head -5
    failed+=("$t")
  fi
done

echo
if (( ${#failed[@]} )); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All fuzz targets ran ${seconds} s without a crash.${skipped:+ Skipped: ${skipped[*]}}"
