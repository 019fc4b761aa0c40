#!/usr/bin/env bash
# Whole-process throughput of `lze harvest` with body extraction on the benchmark corpus:
# median wall time, MB/s and peak RSS (GNU time) per input set, and the targets beside them.
#
#   bench/harvest-throughput.sh [-n RUNS] [-b LZE_BINARY] [-c CORPUS_DIR]
#
# Defaults: 5 runs, build/src/cli/lze, $KWBENCH/corpus (bench/make-corpus.sh builds it).
# Stop words: the project's data/stopwords.txt, or a 300-word list written for the bench.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(dirname "$here")"
runs=5
lze="$repo/build/src/cli/lze"
corpus="${KWBENCH:-/tmp/kwbench}/corpus"
while getopts "n:b:c:" opt; do
    case "$opt" in
        n) runs="$OPTARG" ;;
        b) lze="$OPTARG" ;;
        c) corpus="$OPTARG" ;;
        *) sed -n '2,9p' "$0"; exit 2 ;;
    esac
done
[[ -x "$lze" ]] || { echo "no lze binary at $lze (use -b)" >&2; exit 1; }
[[ -d "$corpus/typical" ]] || { echo "no corpus at $corpus (run bench/make-corpus.sh)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "GNU time missing: apt-get install time" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
: > "$data/filters.txt"
if [[ -s "$repo/data/stopwords.txt" ]]; then
    cp "$repo/data/stopwords.txt" "$data/stopwords.txt"
else
    # 300 frequent English function and web words, one a line.
    for w in a about above after again against all almost alone along already also although \
        always am among an and another any anybody anyone anything anywhere are area areas \
        around as ask asked asking asks at away back backed backing backs be became because \
        become becomes been before began behind being beings best better between big both but \
        by came can cannot case cases certain certainly clear clearly come could did differ \
        different differently do does done down downed downing downs during each early either \
        end ended ending ends enough even evenly ever every everybody everyone everything \
        everywhere face faces fact facts far felt few find finds first for four from full \
        fully further furthered furthering furthers gave general generally get gets give \
        given gives go going good goods got great greater greatest group grouped grouping \
        groups had has have having he her here herself high higher highest him himself his \
        how however i if important in interest interested interesting interests into is it \
        its itself just keep keeps kind knew know known knows large largely last later latest \
        least less let lets like likely long longer longest made make making man many may me \
        member members men might more most mostly mr mrs much must my myself necessary need \
        needed needing needs never new newer newest next no nobody non noone not nothing now \
        nowhere number numbers of off often old older oldest on once one only open opened \
        opening opens or order ordered ordering orders other others our out over part parted \
        parting parts per perhaps place places point pointed pointing points possible present \
        presented presenting presents problem problems put puts quite rather really right \
        room rooms said same saw say says second seconds see seem seemed seeming seems sees \
        several shall she should show showed showing shows side sides since small smaller \
        smallest so some somebody someone something somewhere state states still such sure \
        take taken than that the their them then there therefore these they thing things \
        think thinks this those though thought thoughts three through thus to today together \
        too took toward turn turned turning turns two under until up upon us use used uses \
        very want wanted wanting wants was way ways we well wells went were what when where \
        whether which while who whole whose why will with within without work worked working \
        works would year years yet you young younger youngest your yours; do
        echo "$w"
    done > "$data/stopwords.txt"
fi

# One measurement: prints "wall_seconds peak_kb cpu_seconds" for lze over the given files.
measure() {
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" \
        "$lze" harvest --set bShouldExtractKeywordsFromHTML=1 --data-dir "$data" "$@" > /dev/null
    awk '{ print $1, $2, $3 + $4 }' "$work/time"
}

# Medians over the runs: prints "wall_seconds peak_kb cpu_seconds" (peak RSS: the largest).
# On a busy machine the wall time waits for the cores; the CPU time (user + system) does not.
median_of_runs() {
    local i
    for ((i = 0; i < runs; i++)); do
        measure "$@"
    done > "$work/runs"
    local wall cpu peak
    wall=$(awk '{ print $1 }' "$work/runs" | sort -n | awk '{ t[NR] = $1 }
        END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }')
    cpu=$(awk '{ print $3 }' "$work/runs" | sort -n | awk '{ t[NR] = $1 }
        END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }')
    peak=$(awk '$2 > m { m = $2 } END { print m }' "$work/runs")
    echo "$wall $peak $cpu"
}

bytes_of() { cat "$@" | wc -c; }

printf "%-34s %8s %8s %8s %8s %9s %8s\n" "input" "MB" "wall s" "MB/s" "CPU s" "CPU MB/s" "peak MB"
declare -A seconds cpus rss
largest=0
report() {
    local name="$1"; shift
    local size t kb c
    size=$(bytes_of "$@")
    (( size > largest )) && largest=$size
    read -r t kb c < <(median_of_runs "$@")
    seconds[$name]=$t; cpus[$name]=$c; rss[$name]=$kb
    awk -v n="$name" -v s="$size" -v t="$t" -v kb="$kb" -v c="$c" 'BEGIN {
        mb = s / 1e6
        printf "%-34s %8.2f %8.3f %8.1f %8.3f %9.1f %8.1f\n", n, mb, t, (t > 0 ? mb / t : 0), c,
               (c > 0 ? mb / c : 0), kb / 1024 }'
}

report "typical (200 pages, one process)" "$corpus"/typical/*.html
for big in big-1M big-4M big-16M; do
    report "$big" "$corpus/large/$big.html"
done
for real in "$corpus"/large/real-*.html; do
    report "$(basename "$real" .html)" "$real"
done

peak=0
for kb in "${rss[@]}"; do (( kb > peak )) && peak=$kb; done
typical_bytes=$(bytes_of "$corpus"/typical/*.html)
big16_bytes=$(bytes_of "$corpus/large/big-16M.html")
echo
typical="typical (200 pages, one process)"
awk -v t16="${seconds[big-16M]}" -v t1="${seconds[big-1M]}" -v tt="${seconds[$typical]}" \
    -v c16="${cpus[big-16M]}" -v ct="${cpus[$typical]}" \
    -v b16="$big16_bytes" -v bt="$typical_bytes" -v peak="$peak" -v largest="$largest" 'BEGIN {
    r16 = b16 / 1e6 / t16; rt = bt / 1e6 / tt; limit = (6 * largest + 30 * 1048576) / 1024
    printf "big-16M          %8.1f MB/s  (target >= 100)   %s   (CPU time: %.1f MB/s)\n", r16, (r16 >= 100 ? "met" : "missed"), b16 / 1e6 / c16
    printf "typical          %8.1f MB/s  (target >= 80)    %s   (CPU time: %.1f MB/s)\n", rt, (rt >= 80 ? "met" : "missed"), bt / 1e6 / ct
    printf "peak RSS         %8.1f MB    (target <= %.1f) %s\n", peak / 1024, limit / 1024, (peak <= limit ? "met" : "missed")
    printf "big-16M / big-1M %8.1f x     (target <= 18)    %s\n", t16 / t1, (t16 / t1 <= 18 ? "met" : "missed")
}'
