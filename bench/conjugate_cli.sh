#!/usr/bin/env bash
# Times quillory-conjugate on 7,000 French verbs in every tense, written to a file.
# Usage: bench/conjugate_cli.sh [BUILD_DIR]   (a Release build: make bench does this)
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_conjugate" --verbs fr 7000 > "$work/verbs.txt"
best=0
for i in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$build/quillory-conjugate" --lang fr --tense all < "$work/verbs.txt" > "$work/out.tsv" || true
  end=$(date +%s%N)
  t=$(( (end - start) / 1000 ))
  if [ "$best" -eq 0 ] || [ "$t" -lt "$best" ]; then best=$t; fi
done
lines=$(wc -l < "$work/out.tsv")
printf 'quillory-conjugate: 7000 French verbs, all tenses, %s lines, best of 5: %d.%06d s\n' \
  "$lines" $((best / 1000000)) $((best % 1000000))
