#!/usr/bin/env bash
# Takes docs/settings-*.png: the settings dialog's tabs, drawn offscreen on first-run settings.
# Needs the lze_settings_screenshots target built (BUILD_DIR, default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
program=$build/tests/ui/lze_settings_screenshots
output=${1:-docs}
[ -x "$program" ] || { echo "Build lze_settings_screenshots first ($program is missing)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
export QT_QPA_PLATFORM=offscreen

mkdir -p "$output"
timeout 120 "$program" "$output"
