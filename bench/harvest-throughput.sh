#!/usr/bin/env bash
# Whole-process throughput of `lze harvest` with body extraction on the benchmark corpus, side by
# side with its peer, the Python lxml + Counter pipeline (bench/peer_lxml_counter.py, Debian's
# python3-lxml), run on the same inputs in the same call. Two modes: the default per-page maximum
# (500 keywords) and uncut (iMaxNumberOfHarvestedKeywordsPerPage=1000000, a page's whole
# vocabulary). Per input set: median wall and CPU time (user + system), MB/s, peak RSS
# (bench/measure.py), the ratio of the peer's time to ours, and the targets beside them.
#
#   bench/harvest-throughput.sh [-n RUNS] [-b LZE_BINARY] [-c CORPUS_DIR]
#
# Defaults: 5 runs, build/src/cli/lze, $KWBENCH/corpus (bench/make-corpus.sh builds it).
# Files are harvested one at a time (--jobs 1), as the peer does; a last line gives the typical
# set's wall time as lze runs it by default, a file per processor at once.
# Stop words: the project's data/stopwords.txt, or a 399-word list written for the bench; the
# peer reads the same list. The runs of one input alternate (ours, ours uncut, peer), so load
# from other work on the machine falls on all three alike; the ratios use CPU time, which a
# busy machine disturbs least, and wall-time ratios are shown beside them.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(dirname "$here")"
source "$here/bench-data.sh"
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

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
make_bench_data_dir "$data"

peer="$here/peer_lxml_counter.py"
python=/usr/bin/python3
"$python" -c "import lxml" 2>/dev/null ||
    { echo "python3-lxml missing: apt-get install python3-lxml (scripts/setup-deps.sh)" >&2; exit 1; }

uncut=(--set iMaxNumberOfHarvestedKeywordsPerPage=1000000)

# One measurement: prints "wall_seconds peak_kb cpu_seconds" for a command (stdout dropped).
measure() {
    "$python" "$here/measure.py" "$work/time" "$@"
    cat "$work/time"
}
# One file at a time (--jobs 1), as the peer works: the ratios compare the work itself. The
# typical set is measured once more at the end as lze runs it by default, on every processor.
lze_default() { measure "$lze" harvest --jobs 1 --set bShouldExtractKeywordsFromHTML=1 --data-dir "$data" "$@"; }
lze_uncut() { lze_default "${uncut[@]}" "$@"; }
peer_run() { measure "$python" "$peer" "$data/stopwords.txt" "$@"; }

median() {
    sort -n | awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

# Runs the three side by side; sets wall[], cpu[], rss[] for "$name/default", "$name/uncut",
# "$name/peer" (medians; peak RSS: the largest).
declare -A wall cpu rss
measure_set() {
    local name="$1"; shift
    local i kind
    : > "$work/default"; : > "$work/uncut"; : > "$work/peer"
    for ((i = 0; i < runs; i++)); do
        lze_default "$@" >> "$work/default"
        lze_uncut "$@" >> "$work/uncut"
        peer_run "$@" >> "$work/peer"
    done
    for kind in default uncut peer; do
        wall[$name/$kind]=$(awk '{ print $1 }' "$work/$kind" | median)
        cpu[$name/$kind]=$(awk '{ print $3 }' "$work/$kind" | median)
        rss[$name/$kind]=$(awk '$2 > m { m = $2 } END { print m }' "$work/$kind")
    done
}

bytes_of() { cat "$@" | wc -c; }

printf "%-26s %7s | %-7s %7s %7s %8s %8s %7s %7s\n" "input" "MB" "mode" "wall s" "CPU s" \
    "CPU MB/s" "peak MiB" "x peer" "(wall)"
declare -A size
report() {
    local name="$1"; shift
    size[$name]=$(bytes_of "$@")
    measure_set "$name" "$@"
    local kind
    for kind in default uncut peer; do
        awk -v n="$name" -v k="$kind" -v s="${size[$name]}" -v t="${wall[$name/$kind]}" \
            -v c="${cpu[$name/$kind]}" -v kb="${rss[$name/$kind]}" \
            -v pc="${cpu[$name/peer]}" -v pt="${wall[$name/peer]}" 'BEGIN {
            mb = s / 1e6
            printf "%-26s %7.2f | %-7s %7.3f %7.3f %8.1f %7.1f", (k == "default" ? n : ""),
                   mb, k, t, c, (c > 0 ? mb / c : 0), kb / 1024
            if (k != "peer") printf " %7.1f %7.1f", (c > 0 ? pc / c : 0), (t > 0 ? pt / t : 0)
            printf "\n" }'
    done
}

report "typical (200 pages)" "$corpus"/typical/*.html
for big in big-1M big-4M big-16M; do
    report "$big" "$corpus/large/$big.html"
done
for real in "$corpus"/large/real-*.html; do
    report "$(basename "$real" .html)" "$real"
done

# Targets: at least 25x the peer (CPU time) on big-16M and the typical set in both modes; the
# 16 MB page at most 17x the 1 MB page's time; peak RSS at most 4x the page + 20 MB (default
# mode) and 6x the page + 20 MB (uncut), on the largest page.
typical="typical (200 pages)"
echo
for kind in default uncut; do
    factor=$([[ $kind == default ]] && echo 4 || echo 6)
    awk -v k="$kind" -v f="$factor" \
        -v p16="${cpu[big-16M/peer]}" -v c16="${cpu[big-16M/$kind]}" \
        -v pt="${cpu[$typical/peer]}" -v ct="${cpu[$typical/$kind]}" \
        -v c1="${cpu[big-1M/$kind]}" -v w16="${wall[big-16M/$kind]}" -v w1="${wall[big-1M/$kind]}" \
        -v kb="${rss[big-16M/$kind]}" -v b16="${size[big-16M]}" 'BEGIN {
        r16 = p16 / c16; rt = pt / ct; grow = c16 / c1; limit = (f * b16 + 20 * 1048576) / 1048576
        printf "%-7s big-16M  %6.1f x peer        (target >= 25)    %s\n", k, r16, (r16 >= 25 ? "met" : "missed")
        printf "%-7s typical  %6.1f x peer        (target >= 25)    %s\n", k, rt, (rt >= 25 ? "met" : "missed")
        printf "%-7s 16M/1M   %6.1f x (wall %.1f x) (target <= 17)    %s\n", k, grow, w16 / w1, (grow <= 17 ? "met" : "missed")
        printf "%-7s peak RSS %6.1f MiB           (target <= %.1f) %s\n", k, kb / 1024, limit, (kb / 1024 <= limit ? "met" : "missed")
    }'
done

# The typical set as `lze harvest` runs it by default: a file per processor at once.
: > "$work/parallel"
for ((i = 0; i < runs; i++)); do
    measure "$lze" harvest --set bShouldExtractKeywordsFromHTML=1 --data-dir "$data" \
        "$corpus"/typical/*.html >> "$work/parallel"
done
parallel_wall=$(awk '{ print $1 }' "$work/parallel" | median)
parallel_cpu=$(awk '{ print $3 }' "$work/parallel" | median)
awk -v pw="${wall[$typical/peer]}" -v w1="${wall[$typical/default]}" -v n="$(nproc)" \
    -v w="$parallel_wall" -v c="$parallel_cpu" 'BEGIN {
    printf "default typical on %d processors: wall %.3f s (%.1f x the peer, %.1f x one at a time), CPU %.3f s\n",
           n, w, pw / w, w1 / w, c
}'
