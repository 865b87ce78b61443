#!/usr/bin/env bash
# Installs the Debian packages Vellumary needs to build, test and run.
# Only missing packages are installed; with everything present it prints nothing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-qpa-plugins
    libglib2.0-dev libhunspell-dev hunspell-en-us libqscintilla2-qt6-dev
    dbus dbus-x11 xvfb xauth xdotool imagemagick ripgrep
    fonts-dejavu-core desktop-file-utils libglib2.0-bin
    qt6-svg-dev qt6-webengine-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "setup: missing packages: ${missing[*]} (run as root or install sudo)" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
