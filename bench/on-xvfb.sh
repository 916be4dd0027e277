#!/usr/bin/env bash
# Runs a command on its own virtual 1920x1080 X screen: starts Xvfb on a free
# display, runs the command there through Qt's xcb platform, stops Xvfb.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command [args...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run scripts/install-deps.sh" >&2; exit 1; }

ready=$(mktemp)
xvfb_pid=""
runtime_dir=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -f "$ready"
    [ -z "$runtime_dir" ] || rm -rf "$runtime_dir"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$ready" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
display=$(tr -dc 0-9 <"$ready")
[ -n "$display" ] || { echo "Xvfb gave no display" >&2; exit 1; }

# Qt wants a private runtime folder; a bare root shell has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime_dir=$(mktemp -d)
    export XDG_RUNTIME_DIR=$runtime_dir
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
