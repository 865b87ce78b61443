#!/usr/bin/env bash
# Runs one test program with a throw-away home, configuration, data (Trash), state and cache
# folder, the offscreen platform and a UTF-8 locale, so that no test touches the real user's files.
set -euo pipefail
root=$(mktemp -d "${TMPDIR:-/tmp}/vellumary-test.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/state" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data"
export XDG_STATE_HOME="$root/state" XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime"
export TMPDIR="$root"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
# The page preview's engine: test machines are containers without the namespaces its sandbox needs.
export QTWEBENGINE_DISABLE_SANDBOX=1
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
"$@"
