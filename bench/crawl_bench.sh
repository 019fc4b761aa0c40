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

if [[ ! -f $site/index.html ]]; then
    echo "crawl_bench: no corpus at $site (build it with make-corpus.sh of the shared bench folder)" >&2
    exit 1
fi
if [[ ! -x $lze ]]; then
    echo "crawl_bench: no lze binary at $lze" >&2
    exit 1
fi

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -m http.server -b 127.0.0.1 -d "$site" "$port" >/dev/null 2>&1 &
server=$!
work=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1',$port),1)" 2>/dev/null && break
    sleep 0.1
done

# A private profile and data folder: the user's settings and word lists stay out of it.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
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
