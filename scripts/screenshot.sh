#!/usr/bin/env bash
# Takes docs/screenshot.png: the window under Xvfb with the sample page harvested.
# Needs a built window program (BUILD_DIR, default build) and xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
program=$build/src/ui/lumora-zadozid-ezerivuve
output=${1:-docs/screenshot.png}
[ -x "$program" ] || { echo "Build the window program first ($program is missing)" >&2; exit 1; }

work=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# The sample page, served on this machine only.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory data/sample >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.1
done

# A profile of its own, with the page text harvested too so the panel has something to show,
# and the PageRank query kept on this machine.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_CONFIG_HOME/LumoraZadozidEzerivuve"
printf '[Settings]\nbShouldExtractKeywordsFromHTML=1\nsPageRankHost=127.0.0.1:%s\n' "$port" \
    >"$XDG_CONFIG_HOME/LumoraZadozidEzerivuve/LumoraZadozidEzerivuve.ini"
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
unset QT_QPA_PLATFORM

mkdir -p "$(dirname "$output")"
timeout 120 xvfb-run -a -s "-screen 0 1200x760x24" \
    "$program" --screenshot "$output" "127.0.0.1:$port/sample.html" >/dev/null 2>&1
echo "Saved $output"
