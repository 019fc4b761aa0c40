#!/usr/bin/env bash
# The instructions two builds of `lze harvest` execute on the benchmark corpus, counted by
# valgrind (cachegrind, without its cache model), and the change from the first to the second.
# A count does not vary from run to run the way time does on a shared or virtual machine, where
# alternating timed runs can differ by a tenth. It does not see cache misses or mispredicted
# branches: a change can run fewer instructions and take longer, so it is still to be timed.
#
#   bench/compare-instructions.sh [-c CORPUS_DIR] BEFORE_BINARY AFTER_BINARY
#
# Inputs: the typical set and big-16M, each in the default mode and uncut, one file at a time
# with body extraction on and the data folder of bench/harvest-throughput.sh. Under valgrind a
# run takes some fifty times as long as without.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/bench-data.sh"
corpus="${KWBENCH:-/tmp/kwbench}/corpus"
while getopts "c:" opt; do
    case "$opt" in
        c) corpus="$OPTARG" ;;
        *) sed -n '2,12p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
(($# == 2)) || { sed -n '2,12p' "$0"; exit 2; }
before="$1"
after="$2"
for binary in "$before" "$after"; do
    [[ -x "$binary" ]] || { echo "no lze binary at $binary" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
[[ -d "$corpus/typical" ]] || { echo "no corpus at $corpus (run bench/make-corpus.sh)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
make_bench_data_dir "$data"

# The instructions one run executes, from cachegrind's summary on stderr.
count() {
    valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null "$@" 2>&1 \
        >/dev/null | sed -n 's/.*I *refs: *//p' | tr -d ,
}

uncut=(--set iMaxNumberOfHarvestedKeywordsPerPage=1000000)
printf '%-22s %16s %16s %8s\n' input before after change
for input in typical big-16M; do
    if [[ $input == typical ]]; then
        files=("$corpus"/typical/*.html)
    else
        files=("$corpus/large/big-16M.html")
    fi
    for mode in default uncut; do
        extra=()
        [[ $mode == uncut ]] && extra=("${uncut[@]}")
        args=(harvest --jobs 1 --set bShouldExtractKeywordsFromHTML=1 "${extra[@]}"
            --data-dir "$data" "${files[@]}")
        a=$(count "$before" "${args[@]}")
        b=$(count "$after" "${args[@]}")
        awk -v name="$input $mode" -v a="$a" -v b="$b" \
            'BEGIN { printf "%-22s %16s %16s %+7.1f%%\n", name, a, b, 100 * (b - a) / a }'
    done
done
