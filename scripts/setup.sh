#!/usr/bin/env bash
# Installs every Debian package Zavori needs to build, run and test. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache git
    juce-modules-source
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libfreetype-dev libfontconfig1-dev libasound2-dev libcurl4-openssl-dev
    zlib1g-dev libpng-dev libjpeg-dev
    libhidapi-dev libresample1-dev libssl-dev libfftw3-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    libpugixml-dev   # the reference of the preset benchmark only
    xvfb openbox x11-utils libxtst-dev   # libxtst: the player suite's pointer and keys
    python3          # scripts/check-layers.sh, scripts/store-server.py
    fonts-dejavu-core fonts-league-spartan fonts-texgyre
    clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Real units need the udev rule to be opened without root.
rule_src="$(cd "$(dirname "$0")/.." && pwd)/packaging/70-corvane-units.rules"
rule_dst=/etc/udev/rules.d/70-corvane-units.rules
if [ -f "$rule_src" ] && [ -d /etc/udev/rules.d ] && ! cmp -s "$rule_src" "$rule_dst"; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" install -m 0644 "$rule_src" "$rule_dst" || true
    command -v udevadm >/dev/null && "${sudo_cmd[@]}" udevadm control --reload-rules 2>/dev/null || true
fi
