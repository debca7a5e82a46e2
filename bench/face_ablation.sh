#!/usr/bin/env bash
# What each way of remembering work earns the face: face_bench's BM_FaceAblation, face time /
# straightforward painter's time paired in one process, with the graphics functions' mechanisms
# and the kept wheel strips all on, each off in turn and all off, as a table of medians (one row
# per style and size).
#
#   bash bench/face_ablation.sh [REPETITIONS] [BUILD_DIR]
set -euo pipefail

repetitions=${1:-5}
build=${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}

"$build/bench/face_bench" --benchmark_filter=BM_FaceAblation --benchmark_min_time=0.3 \
  --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | awk -F, '
  { gsub(/"/, "") }
  NR == 1 { for (i = 1; i <= NF; ++i) column[$i] = i; next }
  $1 !~ /_median$/ { next }
  {
    split($1, parts, "/")
    row = sprintf("%s | %s × %s", substr(parts[2], 7), substr(parts[3], 7), substr(parts[4], 8))
    ablation = substr(parts[5], 10) + 0
    label[ablation] = $column["label"]
    ratio[row, ablation] = $column["face_per_straight"]
    if (!(row in seen)) { seen[row] = 1; rows[++count] = row }
    if (ablation > last) last = ablation
  }
  END {
    header = "| style | size |"
    rule = "|---|---|"
    for (a = 0; a <= last; ++a) {
      header = header " " label[a] " |"
      rule = rule "---|"
    }
    print header
    print rule
    for (r = 1; r <= count; ++r) {
      line = "| " rows[r] " |"
      for (a = 0; a <= last; ++a) line = line sprintf(" %.2f |", ratio[rows[r], a])
      print line
    }
  }'
