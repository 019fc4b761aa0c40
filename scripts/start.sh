#!/usr/bin/env bash
# Starts the harvester: the window when a display is there; with arguments, the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/src
if (($#)); then
    exec "$bin/cli/lze" "$@"
fi
exec "$bin/cli/lze" harvest --url http://sample.localhost/ --set bShouldExtractKeywordsFromHTML=1 data/sample/sample.html
