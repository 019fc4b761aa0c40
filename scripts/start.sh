#!/usr/bin/env bash
# Starts the harvester: the window when a display is there; with arguments, the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/src
if (($#)); then
    exec "$bin/cli/lze" "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display to open the window on; harvest from the command line instead, e.g." \
        "./run harvest --url http://example.com/ page.html"
    exit 0
fi
# The browser's sandbox cannot run as root.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$bin/ui/lumora-zadozid-ezerivuve"
