#!/usr/bin/env bash
# Pages per second of `lze crawl --delay 0` over a local copy of a web site.
# Usage: bench/crawl_bench.sh [LZE_BINARY] [DEPTH] [RUNS]
# Serves $KWBENCH/corpus/site-en (see the shared bench README) on 127.0.0.1 with Python's
# http.server and crawls it from index.html, without the per-site page limit; prints the
# median of RUNS runs.
set -euo pipefail

lze=${1:-"$(dirname "$0")/../build/src/cli/lze"}
depth=${2:-2}
runs=${3:-3}
site=${KWBENCH:-/tmp/kwbench}/corpus/site-en

name=crawl_bench
source "$(dirname "$0")/serve_corpus_site.sh"
rates=()
for run in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$lze" crawl "http://127.0.0.1:$port/index.html" --depth "$depth" --delay 0 --log \
        --set bShouldExtractKeywordsFromHTML=1 --set iMaxNumberOfProcessedUrlsPerSite=0 >"$work/keywords" 2>"$work/log"
    end=$(date +%s.%N)
    pages=$(grep -c 'keywords harvested' "$work/log" || true)
    rate=$(python3 -c "print(f'{$pages/($end-$start):.1f}')")
    echo "run $run: $pages pages, $(wc -l <"$work/keywords") keywords, $rate pages/s"
    rates+=("$rate")
done
median=$(printf '%s\n' "${rates[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "crawl depth $depth: median $median pages/s over $runs runs"

# The same site and server fetched by wget, for comparison (fetch only, no harvest).
if command -v wget >/dev/null; then
    rates=()
    for run in $(seq "$runs"); do
        rm -rf "$work/wget"
        start=$(date +%s.%N)
        wget -q -r -l "$depth" -P "$work/wget" "http://127.0.0.1:$port/index.html" || true
        end=$(date +%s.%N)
        pages=$(find "$work/wget" -type f | wc -l)
        rate=$(python3 -c "print(f'{$pages/($end-$start):.1f}')")
        echo "wget run $run: $pages pages, $rate pages/s"
        rates+=("$rate")
    done
    median=$(printf '%s\n' "${rates[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    echo "wget -r -l $depth: median $median pages/s over $runs runs"
fi
