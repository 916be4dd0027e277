#!/usr/bin/env bash
# Checks what `make install` and `make package` make of a built BUILD_DIR:
# the installed desktop entry and AppStream metainfo pass their validators;
# the Debian package (made by `make package` beforehand) lists its contents,
# passes lintian without errors, and its program, unpacked into a scratch
# root, starts and keeps running headless; its Python module imports there
# and flies.
#
# Usage: check-package.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: check-package.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== cmake --install into a staging root"
DESTDIR=$work/staged cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/staged" && find . -type f | sort)

echo "== desktop-file-validate"
desktop-file-validate "$work"/staged/usr/share/applications/*.desktop
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$work"/staged/usr/share/metainfo/*.metainfo.xml

shopt -s nullglob
debs=("$build"/aerovane_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "check-package: expected one .deb in $build (make package)" >&2; exit 1; }
deb=${debs[0]}

echo "== $(basename "$deb"): control"
dpkg-deb -f "$deb"
echo "== $(basename "$deb"): contents"
dpkg-deb -c "$deb"

echo "== lintian"
lintian --fail-on error --info "$deb"

echo "== the packaged program, unpacked with dpkg -x, for three seconds headless"
dpkg -x "$deb" "$work/root"
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$work/root/usr/bin/aerovane" || status=$?
# timeout ends it after three seconds with 124: it was still running.
if [ $status -ne 124 ]; then
    echo "check-package: the packaged program ended by itself (exit status $status)" >&2
    exit 1
fi
echo "check-package: the program was still running after three seconds"

echo "== the packaged Python module, from the same root, flies a thousand ticks"
site=$(cd "$work/root" && find . -type d -path '*/dist-packages/aerovane' | head -n 1)
[ -n "$site" ] || { echo "check-package: the package holds no Python module" >&2; exit 1; }
PYTHONPATH="$work/root/${site%/aerovane}" /usr/bin/python3 -c '
import aerovane
f = aerovane.Flight()
f.press("Command7")
out = f.run(1000)
assert len(out["tick"]) == 1000 and out["altitude"][-1] > 540, "the packaged module did not fly"
print("check-package: the packaged module flew to", round(out["altitude"][-1]), "m")
'
