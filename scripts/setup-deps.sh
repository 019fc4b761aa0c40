#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-webengine-dev qt6-charts-dev libgl-dev libqt6svg6 adwaita-icon-theme
    libcurl4-openssl-dev libidn2-dev zlib1g-dev libcpp-httplib-dev nlohmann-json3-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format xvfb xauth fonts-dejavu-core
    wget python3-dask python3-distributed python3-lxml time
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
