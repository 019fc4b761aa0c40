#!/usr/bin/env bash
# The site report's extra cost: `lze crawl --delay 0` over a local copy of a web site, with
# and without `--report`, interleaved so that a busy machine weighs on both alike; prints the
# median wall time, CPU time (user + system, which other work on a shared machine disturbs
# least) and peak memory of each and the report's share, then the median of the pairs' ratios.
# Usage: bench/report_bench.sh [LZE_BINARY] [DEPTH] [RUNS]
# Serves $KWBENCH/corpus/site-en (see crawl_bench.sh) on 127.0.0.1 with Python's http.server.
set -euo pipefail

lze=${1:-"$(dirname "$0")/../build/src/cli/lze"}
depth=${2:-2}
runs=${3:-9}
site=${KWBENCH:-/tmp/kwbench}/corpus/site-en

if [[ ! -x /usr/bin/time ]]; then
    echo "report_bench: needs /usr/bin/time (Debian package time) for peak memory" >&2
    exit 1
fi
name=report_bench
source "$(dirname "$0")/serve_corpus_site.sh"
# One crawl; prints "SECONDS PEAK_KIB CPU_SECONDS PAGES".
crawl() {
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$lze" crawl "http://127.0.0.1:$port/index.html" \
        --depth "$depth" --delay 0 --log --set bShouldExtractKeywordsFromHTML=1 \
        --set iMaxNumberOfProcessedUrlsPerSite=0 "$@" >"$work/keywords" 2>"$work/log"
    read -r seconds kib user system <"$work/time"
    echo "$seconds $kib $(python3 -c "print(f'{$user + $system:.2f}')") $(grep -c 'keywords harvested' "$work/log" || true)"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

plainTimes=() plainCpu=() plainMemory=() reportTimes=() reportCpu=() reportMemory=()
for run in $(seq "$runs"); do
    read -r seconds kib cpu pages < <(crawl)
    echo "run $run plain:  $pages pages, ${seconds}s, CPU ${cpu}s, ${kib} KiB"
    plainTimes+=("$seconds") plainCpu+=("$cpu") plainMemory+=("$kib")
    read -r seconds kib cpu pages < <(crawl --report "$work/report.json")
    echo "run $run report: $pages pages, ${seconds}s, CPU ${cpu}s, ${kib} KiB"
    reportTimes+=("$seconds") reportCpu+=("$cpu") reportMemory+=("$kib")
done
pt=$(printf '%s\n' "${plainTimes[@]}" | median)
rt=$(printf '%s\n' "${reportTimes[@]}" | median)
pc=$(printf '%s\n' "${plainCpu[@]}" | median)
rc=$(printf '%s\n' "${reportCpu[@]}" | median)
pm=$(printf '%s\n' "${plainMemory[@]}" | median)
rm=$(printf '%s\n' "${reportMemory[@]}" | median)
echo "plain crawl:  median ${pt}s, CPU ${pc}s, ${pm} KiB peak"
echo "with report:  median ${rt}s, CPU ${rc}s, ${rm} KiB peak"
python3 -c "print(f'report costs {($rt/$pt-1)*100:+.1f} % time, {($rc/$pc-1)*100:+.1f} % CPU time, {($rm/$pm-1)*100:+.1f} % peak memory')"
# Each report run against the plain run just before it: a machine that is slower for a while
# weighs on both runs of a pair, so the pairs' median ratio drifts less than the medians do.
python3 - "${plainTimes[*]}" "${reportTimes[*]}" "${plainCpu[*]}" "${reportCpu[*]}" <<'EOF'
import statistics, sys
plain, report, plainCpu, reportCpu = ([float(v) for v in a.split()] for a in sys.argv[1:5])
time = statistics.median(r / p for p, r in zip(plain, report))
cpu = statistics.median(r / p for p, r in zip(plainCpu, reportCpu))
print(f"pairwise:     median of the runs' ratios {(time - 1) * 100:+.1f} % time, {(cpu - 1) * 100:+.1f} % CPU time")
EOF
