#!/usr/bin/env bash
# Installs what is missing, builds Vellumary and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is available. To run Vellumary under a virtual display:" >&2
    echo "    xvfb-run -a -s '-screen 0 1280x800x24' build/bin/vellumary" >&2
    exit 1
fi
exec build/bin/vellumary "$@"
