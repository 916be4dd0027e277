#!/usr/bin/env bash
# Runs a Qt Test program on real X servers (Xvfb, the xcb platform), once per
# screen: 1024x768, 1920x1080, and 1920x1080 at a scale factor of 2, unless
# SCREENS lists others ("1280x800 1,2560x1440 1"). Each run
# gets a server of its own on a display that the server picks itself, with an
# authorisation cookie, and the server is stopped after the run.
#
# Usage: on_xvfb.sh PROGRAM PICTURE_DIR [SCREENS]
# The program keeps its pictures in PICTURE_DIR (AEROVANE_PICTURE_DIR). When
# no X server can be started the run fails with the reason: the set-up
# installs Xvfb, so a missing server is a broken set-up.
set -u

program=${1:?program}
pictures=${2:?picture directory}
screens=${3:-1024x768 1,1920x1080 1,1920x1080 2}
mkdir -p "$pictures"
export AEROVANE_PICTURE_DIR=$pictures

work=$(mktemp -d)
xvfb_pid=""
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    fi
}
trap 'stop_xvfb; rm -rf "$work"' EXIT

# Starts Xvfb with one screen of the given size; sets DISPLAY and XAUTHORITY.
# Returns non-zero, with the reason in $why, when no server comes up.
start_xvfb() {
    local size=$1
    if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
        why="Xvfb or xauth is not installed"
        return 1
    fi
    local auth=$work/Xauthority ready=$work/ready cookie display
    rm -f "$auth" "$ready"
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server accepts every cookie in its file, whatever display it names;
    # the client looks its entry up by display, added once the number is known.
    xauth -q -f "$auth" add :0 . "$cookie" 2>/dev/null
    mkfifo "$ready"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -auth "$auth" \
        3>"$ready" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    # The server writes its display number when it is ready to take clients,
    # and the read ends early if it exits instead.
    if ! read -r -t 30 display <"$ready" || [ -z "$display" ]; then
        stop_xvfb
        why="Xvfb did not start: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
        return 1
    fi
    xauth -q -f "$auth" add ":$display" . "$cookie"
    export DISPLAY=":$display" XAUTHORITY=$auth
}

status=0
IFS=, read -r -a runs <<<"$screens"
for run in "${runs[@]}"; do
    read -r size scale <<<"$run"
    echo "== screen $size, scale factor $scale"
    why=""
    if ! start_xvfb "$size"; then
        echo "FAIL: no X server could be started: $why"
        exit 1
    fi
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" || status=1
    stop_xvfb
done
exit $status
