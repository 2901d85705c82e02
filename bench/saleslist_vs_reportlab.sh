#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The sales list printed by the component against the same pages drawn with
# reportlab (bench/saleslist_reportlab.py), in alternating runs:
#   bench/saleslist_vs_reportlab.sh [BUILD_DIR] [LINES...]   (default: build 10000 100000)
# For each size: our whole process (start-up, store, job, file) and its peak
# memory, reportlab's drawing and saving alone and its whole process, and
# the floor: deflating and writing the bytes of our file alone
# (zpchj-bench-floor), each the median of three alternating runs, with the
# range; ours against reportlab's whole process and against the floor. Then
# how much the peak memory grew from the first size to the last, and the
# deflate levels of our file.
set -euo pipefail
build=${1:-build}
shift || true
sizes=("${@:-10000}")
if (($# == 0)); then sizes=(10000 100000); fi
bin=$build/bin/zpchj-bench-saleslist
floor=$build/bin/zpchj-bench-floor
here=$(cd "$(dirname "$0")" && pwd)
# The files go to a memory file system where there is one (BENCH_DIR, by
# default /dev/shm): the writer's fsync then waits for no disk, as
# reportlab's file, which it never syncs, waits for none, and the flushing
# of other programs' writes to the disk does not enter the figures.
bench_dir=${BENCH_DIR:-/dev/shm}
[[ -d $bench_dir && -w $bench_dir ]] || bench_dir=${TMPDIR:-/tmp}
out=$(mktemp -d -p "$bench_dir")
trap 'rm -rf "$out"' EXIT
echo "files in $bench_dir"
ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
range() { printf '%s\n' "$@" | sort -n | sed -n '1p;$p' | paste -sd-; }
peaks=()
for n in "${sizes[@]}"; do
  "$bin" --lines "$n" --layout "$out/layout.txt" 2>/dev/null
  ours=() peak=() rl=() rlwhole=() fl=()
  for round in 1 2 3; do
    t=$(date +%s%N)
    line=$("$bin" --lines "$n" --out "$out/ours.pdf" 2>/dev/null)
    ours+=("$(ms "$t")")
    peak+=("$(sed -E 's/.*peak ([0-9.]+) MB.*/\1/' <<<"$line")")
    t=$(date +%s%N)
    rl+=("$(/usr/bin/python3 "$here/saleslist_reportlab.py" "$out/layout.txt" "$out/reportlab.pdf")")
    rlwhole+=("$(ms "$t")")
    fl+=("$("$floor" "$out/ours.pdf")")
  done
  o=$(median "${ours[@]}") r=$(median "${rl[@]}") w=$(median "${rlwhole[@]}") f=$(median "${fl[@]}")
  p=$(median "${peak[@]}")
  peaks+=("$p")
  printf '%d lines: ours %d ms (%s; whole process, peak %s MiB, %s bytes); reportlab %d ms drawing, %d ms whole (%s): %.2fx / %.2fx\n' \
    "$n" "$o" "$(range "${ours[@]}")" "$p" "$(stat -c %s "$out/ours.pdf")" "$r" "$w" "$(range "${rlwhole[@]}")" \
    "$(echo "$r / $o" | bc -l)" "$(echo "$w / $o" | bc -l)"
  printf '%d lines: floor (deflating and writing the same bytes alone) %d ms (%s); ours %.2fx the floor, reportlab %.2fx\n' \
    "$n" "$f" "$(range "${fl[@]}")" "$(echo "$o / $f" | bc -l)" "$(echo "$w / $f" | bc -l)"
done
if ((${#sizes[@]} > 1)); then
  printf 'peak memory: %s MiB at %d lines, %s MiB at %d lines: %.2fx\n' "${peaks[0]}" "${sizes[0]}" "${peaks[-1]}" \
    "${sizes[-1]}" "$(echo "${peaks[-1]} / ${peaks[0]}" | bc -l)"
fi
n=${sizes[0]}
for level in 0 1 3 6 9 12; do
  times=()
  for round in 1 2 3; do
    t=$(date +%s%N)
    "$bin" --lines "$n" --out "$out/l.pdf" --level "$level" >/dev/null 2>&1
    times+=("$(ms "$t")")
  done
  printf 'level %2d: %d ms, %s bytes\n' "$level" "$(median "${times[@]}")" "$(stat -c %s "$out/l.pdf")"
done
