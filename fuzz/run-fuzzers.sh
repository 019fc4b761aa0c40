#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan+UBSan) and fuzzes each for a given time.
#   fuzz/run-fuzzers.sh [SECONDS_PER_HARNESS] [HARNESS...]
# New inputs go to build-fuzz/work/<harness>/; the result parsers also start from the test
# fixtures in tests/data/serp/. New crashes are saved in fuzz/findings/<harness>/; copy a fixed
# one into fuzz/corpus/<harness>/ so that ./test replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLZE_FUZZ=ON -DLZE_BUILD_UI=OFF -DLZE_BUILD_TESTS=OFF -DLZE_BUILD_BENCH=OFF \
    -DLZE_PARTS="engine;search;app;fetch;pipeline;warc;web" >/dev/null
targets=$(cmake --build "$build" --target help | sed -n 's/^\(.*_fuzzer\): .*/\1/p' | sort)
cmake --build "$build" --target $targets -j "$(nproc)"
harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
    for t in $targets; do harnesses+=("${t%_fuzzer}"); done
fi
for h in "${harnesses[@]}"; do
    mkdir -p "fuzz/findings/$h" "$build/work/$h"
    echo "== $h: ${seconds}s"
    seeds=("fuzz/corpus/$h")
    if [[ $h == *_parser ]]; then seeds+=(tests/data/serp); fi
    "$build/fuzz/${h}_fuzzer" "$build/work/$h" "${seeds[@]}" \
        -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
        -artifact_prefix="fuzz/findings/$h/" -print_final_stats=1 2>&1 |
        grep -E 'stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY|Done' || true
done
