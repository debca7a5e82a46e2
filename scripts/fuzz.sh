#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, then runs each in turn for a set time:
#
#   scripts/fuzz.sh [--differential] [SECONDS_PER_TARGET [TARGET...]]
#                                       (default: 60 s; animation face graphics)
#
# --differential runs the graphics and face targets in their differential mode: each input drawn
# with what the graphics functions remember and with all of it off, the bytes compared.
#
# Each target's corpus grows in build-fuzz/corpus/<target>, outside git, starting from
# fuzz/seeds/<target> and the regression inputs in fuzz/regressions/<target>. An input that
# crashes, leaks or hangs is moved from build-fuzz/artifacts/<target> into
# fuzz/regressions/<target>/, where the tests replay it (move it to pending/ below that folder
# while its fault is not fixed). libFuzzer's log goes to build-fuzz/<target>.log. Exits non-zero
# if any target failed or found anything.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=()
if [ "${1:-}" = --differential ]; then
  mode=(--differential)
  shift
fi
seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(animation face graphics); fi

clang=${CLANG:-clang++-14}
if ! command -v "$clang" >/dev/null; then
  echo "fuzz.sh needs $clang (Debian: clang-14 and libclang-rt-14-dev)" >&2
  exit 1
fi

build=$root/build-fuzz
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTGC_FUZZ=ON \
    "-DCMAKE_CXX_COMPILER=$clang" "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link $sanitize" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitize"
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1
failed=()
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  # Only the regression inputs at the top of the folder: those in pending/ still crash.
  find "$root/fuzz/regressions/$target" -maxdepth 1 -type f ! -name '.*' -exec cp -t "$corpus" {} +
  echo "== $target for $seconds s"
  # Fork mode goes on past a crash, so that one known fault does not end a long run.
  "$build/fuzz/fuzz_$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$artifacts/" \
    "${mode[@]}" "$corpus" "$root/fuzz/seeds/$target" >"$build/$target.log" 2>&1 ||
    failed+=("$target")
  # The last progress line: executions, coverage, features, corpus, executions per second.
  grep -E '^#[0-9]+: cov:' "$build/$target.log" | tail -n 1 || true
  for found in "$artifacts"/*; do
    [ -e "$found" ] || continue
    mv -n "$found" "$root/fuzz/regressions/$target/"
    echo "found $(basename "$found"): now in fuzz/regressions/$target/"
    failed+=("$target")
  done
done

if ((${#failed[@]} > 0)); then
  echo "failed or found inputs: $(printf '%s\n' "${failed[@]}" | sort -u | xargs)" \
    "(see build-fuzz/<target>.log)" >&2
  exit 1
fi
