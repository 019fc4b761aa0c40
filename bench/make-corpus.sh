#!/usr/bin/env bash
# Builds the benchmark corpus (real pages from Debian documentation packages) under
# $KWBENCH/corpus, default /tmp/kwbench/corpus, with the team's shared builder, which lives
# beside this repository in shared/bench/. Needs root for apt.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
builder="${LZE_CORPUS_BUILDER:-$here/../../shared/bench/make-corpus.sh}"
if [[ ! -f "$builder" ]]; then
    echo "make-corpus: no corpus builder at $builder (set LZE_CORPUS_BUILDER)" >&2
    exit 1
fi
exec bash "$builder" "$@"
