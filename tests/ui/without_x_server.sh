#!/usr/bin/env bash
# The screenshot tests fail, never skip, when no X server can start: through
# on_xvfb.sh with an Xvfb that dies at once, and run by hand on the offscreen
# platform.
#
# Usage: without_x_server.sh ON_XVFB PROGRAM
set -u
on_xvfb=${1:?on_xvfb.sh}
program=${2:?program}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
printf '#!/bin/sh\necho "cannot open the display device" >&2\nexit 1\n' >"$work/bin/Xvfb"
chmod +x "$work/bin/Xvfb"

failed=0
out=$(PATH="$work/bin:$PATH" "$on_xvfb" "$program" "$work/pictures" 2>&1)
status=$?
echo "$out"
if [ $status -eq 0 ]; then
    echo "FAIL: on_xvfb.sh passed although no X server started"
    failed=1
elif ! grep -q 'no X server could be started: Xvfb did not start' <<<"$out"; then
    echo "FAIL: on_xvfb.sh did not say why it failed"
    failed=1
fi

out=$(QT_QPA_PLATFORM=offscreen "$program" 2>&1)
status=$?
echo "$out"
if [ $status -eq 0 ] || grep -q '^SKIP' <<<"$out"; then
    echo "FAIL: the screenshot tests passed or skipped on the offscreen platform"
    failed=1
fi
exit $failed
