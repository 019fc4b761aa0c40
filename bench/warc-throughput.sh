#!/usr/bin/env bash
# Pages/s and MB/s of `lze harvest --warc` over web archives made from the benchmark corpus,
# beside `lze harvest` over the same pages as files (one process, JSON output both ways).
#
#   bench/warc-throughput.sh [-n RUNS] [-b LZE_BINARY] [-c CORPUS_DIR] [-s SET]...
#
# Defaults: 3 runs, build/src/cli/lze, $KWBENCH/corpus (bench/make-corpus.sh builds it), the
# sets "typical" and "site-en" (every .html file of a set becomes one response record).
# The archives: plain .warc, one gzip member per record (as archives are published), and a
# chunked + gzip encoded body per page (the work a compressed answer adds). MB are of the
# HTML bytes, so every row counts the same pages and the same bytes.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(dirname "$here")"
runs=3
lze="$repo/build/src/cli/lze"
corpus="${KWBENCH:-/tmp/kwbench}/corpus"
sets=()
while getopts "n:b:c:s:" opt; do
    case "$opt" in
        n) runs="$OPTARG" ;;
        b) lze="$OPTARG" ;;
        c) corpus="$OPTARG" ;;
        s) sets+=("$OPTARG") ;;
        *) sed -n '2,11p' "$0"; exit 2 ;;
    esac
done
((${#sets[@]})) || sets=(typical site-en)
[[ -x "$lze" ]] || { echo "no lze binary at $lze (use -b)" >&2; exit 1; }
[[ -d "$corpus/typical" ]] || { echo "no corpus at $corpus (run bench/make-corpus.sh)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "GNU time missing: apt-get install time" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
: > "$work/data/filters.txt"
cp "$repo/data/stopwords.txt" "$work/data/stopwords.txt" 2>/dev/null || : > "$work/data/stopwords.txt"
harvest=(harvest --set bShouldExtractKeywordsFromHTML=1 --data-dir "$work/data" --format json)

# Writes SET.warc, SET.warc.gz and SET-chunked-gzip.warc.gz from the set's HTML files, and
# SET.list with the files in the same order.
make_archives() {
    local set="$1"
    find "$corpus/$set" -name '*.html' -type f | sort > "$work/$set.list"
    python3 - "$work/$set" "$work/$set.list" <<'EOF'
import gzip, sys, zlib
out, listing = sys.argv[1], sys.argv[2]
def record(uri, http):
    head = (b"WARC/1.0\r\nWARC-Type: response\r\nWARC-Target-URI: " + uri.encode() +
            b"\r\nContent-Type: application/http; msgtype=response\r\nContent-Length: " +
            str(len(http)).encode() + b"\r\n\r\n")
    return head + http + b"\r\n\r\n"
def chunked_gzip(body):
    packed = gzip.compress(body, 6)
    out = b""
    for i in range(0, len(packed), 8192):
        part = packed[i:i + 8192]
        out += b"%x\r\n" % len(part) + part + b"\r\n"
    return out + b"0\r\n\r\n"
with open(out + ".warc", "wb") as plain, open(out + ".warc.gz", "wb") as members, \
        open(out + "-chunked-gzip.warc.gz", "wb") as encoded:
    for path in open(listing).read().split("\n"):
        if not path:
            continue
        body = open(path, "rb").read()
        uri = "http://corpus.example" + path
        rec = record(uri, b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + body)
        plain.write(rec)
        members.write(gzip.compress(rec, 6))
        enc = record(uri, b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                     b"Transfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n" +
                     chunked_gzip(body))
        encoded.write(gzip.compress(enc, 6))
EOF
}

# Medians over the runs of wall and CPU seconds, and the largest peak RSS:
# "wall_seconds cpu_seconds peak_kb". On a busy machine the wall time waits for the cores;
# the CPU time (user + system) does not.
measure() {
    local i
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$lze" "$@" > /dev/null 2>> "$work/stderr"
        awk '{ print $1, $2 + $3, $4 }' "$work/time"
    done > "$work/runs"
    median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
    echo "$(awk '{ print $1 }' "$work/runs" | median) $(awk '{ print $2 }' "$work/runs" | median)" \
        "$(awk '$3 > m { m = $3 } END { print m }' "$work/runs")"
}

printf "%-34s %6s %8s %8s %8s %8s %9s %8s\n" "input" "pages" "MB" "wall s" "pages/s" "MB/s" "CPU MB/s" "peak MB"
row() {
    local name="$1" pages="$2" bytes="$3"
    shift 3
    read -r wall cpu kb < <(measure "$@")
    awk -v n="$name" -v p="$pages" -v b="$bytes" -v w="$wall" -v c="$cpu" -v kb="$kb" 'BEGIN {
        mb = b / 1e6
        printf "%-34s %6d %8.2f %8.3f %8.0f %8.1f %9.1f %8.1f\n", n, p, mb, w,
               (w > 0 ? p / w : 0), (w > 0 ? mb / w : 0), (c > 0 ? mb / c : 0), kb / 1024 }'
    echo "$wall $cpu" > "$work/last"
}

for set in "${sets[@]}"; do
    [[ -d "$corpus/$set" ]] || { echo "no set $set in $corpus" >&2; continue; }
    make_archives "$set"
    mapfile -t files < "$work/$set.list"
    pages=${#files[@]}
    bytes=$(cat "${files[@]}" | wc -c)
    row "$set: files" "$pages" "$bytes" "${harvest[@]}" "${files[@]}"
    read -r files_wall files_cpu < "$work/last"
    for archive in "$set.warc" "$set.warc.gz" "$set-chunked-gzip.warc.gz"; do
        row "$set: --warc $archive" "$pages" "$bytes" "${harvest[@]}" --warc "$work/$archive"
        read -r wall cpu < "$work/last"
        awk -v a="$archive" -v w="$wall" -v fw="$files_wall" -v c="$cpu" -v fc="$files_cpu" 'BEGIN {
            printf "  %s vs files: wall %+.1f %%, CPU %+.1f %%  (target: within 15 %%)\n",
                   a, (w / fw - 1) * 100, (c / fc - 1) * 100 }'
    done
done
