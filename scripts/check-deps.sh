#!/usr/bin/env bash
# Proves that the set-up names every Debian package the build uses, on a warm
# machine as well as on a fresh one.
#
# Usage: check-deps.sh BUILD_DIR [SETUP_SCRIPT]
#
# From a configured and built BUILD_DIR it takes
#   - every CMake package config the last configure read (the *_DIR entries
#     of the cache that hold a *Config.cmake or *-config.cmake, and that the
#     generated build lists among the files it was made from: a cache keeps
#     the entry of a package the project no longer looks for),
#   - the C++ compiler and the make program the cache names,
#   - every shared library that the program, the tests, the benchmarks and
#     the Python module link (ldd),
#   - the Python interpreter the module is built for, and every module that
#     the module's tests and examples import from the system,
# and maps each to the Debian package that owns it (dpkg -S). Each such
# package must be in the package list of SETUP_SCRIPT (scripts/install-deps.sh
# unless given), or be pulled in by that list through Depends and Pre-Depends
# alone, the way `apt-get install --no-install-recommends` installs. The
# package list is read from the script itself, so there is only one.
# Exits non-zero, naming each package that is missing from the set-up.
set -euo pipefail

build=${1:?usage: check-deps.sh BUILD_DIR [SETUP_SCRIPT]}
setup=${2:-$(dirname "$0")/install-deps.sh}
cache=$build/CMakeCache.txt
[ -f "$cache" ] || { echo "check-deps: no $cache: configure first" >&2; exit 2; }
[ -f "$setup" ] || { echo "check-deps: no $setup" >&2; exit 2; }

# The set-up's list: the words of its packages=( ... ) array, comments dropped.
mapfile -t listed < <(sed -n '/^packages=(/,/^)/p' "$setup" | sed -e '1s/^packages=(//' \
    -e 's/#.*//' -e 's/)$//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
[ ${#listed[@]} -gt 0 ] || { echo "check-deps: no packages=( ... ) list in $setup" >&2; exit 2; }

# apt-cache needs the package lists; a machine that never ran apt-get update
# has none.
if ! compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
    echo "check-deps: no apt package lists yet: apt-get update"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
fi

# Everything the list installs: the list and its Depends and Pre-Depends,
# recursively. Virtual packages come out as <name>; their providers follow.
mapfile -t pulled < <(apt-cache depends --recurse --no-recommends --no-suggests \
    --no-conflicts --no-breaks --no-replaces --no-enhances "${listed[@]}" |
    sed -n 's/^<\?\([^ <>]*\)>\?$/\1/p; s/^ *|\?\(Pre\)\?Depends: <\?\([^ <>]*\)>\?$/\2/p' |
    sed 's/:.*//' | sort -u)

# What the build used, one "what<TAB>file" per line.
used=$(mktemp)
trap 'rm -f "$used"' EXIT

# The files the last configure read, as the generator lists them to know
# when to run it again (Makefiles or Ninja); without such a list, every entry
# counts.
made_from=""
for f in "$build/CMakeFiles/Makefile.cmake" "$build/build.ninja"; do
    [ -f "$f" ] && made_from=$f && break
done
while IFS= read -r line; do
    name=${line%%:PATH=*}
    dir=${line#*:PATH=}
    [ -d "$dir" ] || continue
    config=$(find "$dir" -maxdepth 1 \( -name '*Config.cmake' -o -name '*-config.cmake' \) | sort | head -n 1)
    [ -n "$config" ] || continue
    [ -z "$made_from" ] || grep -qF "$config" "$made_from" || continue
    printf 'cmake %s\t%s\n' "${name%_DIR}" "$config" >>"$used"
done < <(grep -E '^[A-Za-z0-9_.+-]+_DIR:PATH=/' "$cache")

for tool in CMAKE_CXX_COMPILER CMAKE_MAKE_PROGRAM; do
    path=$(sed -n "s/^$tool:[A-Z]*=//p" "$cache")
    [ -n "$path" ] && printf 'tool %s\t%s\n' "$(basename "$path")" "$(readlink -f "$path")" >>"$used"
done

# The program, the tests and the benchmarks: every ELF executable of those.
is_elf() { [ "$(head -c 4 "$1" 2>/dev/null | od -An -c | tr -d ' ')" = '177ELF' ]; }
binaries=()
[ -x "$build/aerovane" ] && binaries+=("$build/aerovane")
tests=0 benches=0
while IFS= read -r f; do
    if is_elf "$f"; then binaries+=("$f"); tests=$((tests + 1)); fi
done < <(find "$build/tests" -type f -perm -u+x -name 'test_*' 2>/dev/null | sort)
while IFS= read -r f; do
    if is_elf "$f"; then binaries+=("$f"); benches=$((benches + 1)); fi
done < <(find "$build/bench" -maxdepth 1 -type f -perm -u+x 2>/dev/null | sort)
if [ ! -x "$build/aerovane" ] || [ $tests -eq 0 ] || [ $benches -eq 0 ]; then
    echo "check-deps: build the program, the tests and the benchmarks in $build first" >&2
    exit 2
fi
# The Python module, its interpreter, and what its tests and examples import
# (the standard library and the packages; the tests' own modules live in
# the tree).
root=$(cd "$(dirname "$0")/.." && pwd)
python=$(sed -n 's/^Python_EXECUTABLE:[A-Z]*=//p' "$cache")
if [ -n "$python" ] && compgen -G "$build/python/aerovane/*.so" >/dev/null; then
    for so in "$build"/python/aerovane/*.so; do binaries+=("$so"); done
    printf 'tool %s\t%s\n' "$(basename "$python")" "$(readlink -f "$python")" >>"$used"
    while IFS= read -r module; do
        origin=$("$python" -c "import importlib.util as u, sys; s = u.find_spec(sys.argv[1]); print(s.origin if s and s.origin else '')" "$module" 2>/dev/null || true)
        case "$origin" in /usr/*) printf 'python %s\t%s\n' "$module" "$origin" >>"$used" ;; esac
    done < <(grep -rhoE '^\s*(import|from) [A-Za-z_][A-Za-z0-9_]*' "$root/python/tests" "$root/python/examples" \
                 "$root/python/aerovane" "$root/bench/python_bench.py" | awk '{print $2}' | sort -u)
fi
for b in "${binaries[@]}"; do
    ldd "$b" | sed -n 's/.*=> \(\/[^ ]*\) (.*/\1/p; s/^[[:space:]]*\(\/[^ ]*\) (.*/\1/p' |
        while IFS= read -r lib; do printf 'ldd %s\t%s\n' "$(basename "$lib")" "$lib"; done
done | sort -u >>"$used"

# The package that owns each file, from one dpkg -S over all of them. /lib
# and /usr/lib are one folder on Debian 12, and dpkg knows each file under
# the name its package ships it with: ask for every spelling.
declare -A owner=()
spellings() { local f=$1; printf '%s\n' "$f" "$(readlink -f "$f")" "${f#/usr}" "/usr$f"; }
while IFS= read -r line; do
    pkg=${line%%: /*}
    path=${line#*: }
    pkg=${pkg%%,*}
    owner[$path]=${pkg%%:*}
done < <(cut -f2 "$used" | while IFS= read -r f; do spellings "$f"; done | sort -u |
         xargs -d '\n' dpkg -S 2>/dev/null || true)
owner_of() {
    local candidate
    while IFS= read -r candidate; do
        [ -n "${owner[$candidate]:-}" ] && { echo "${owner[$candidate]}"; return; }
    done < <(spellings "$1")
}

declare -A is_listed=() is_pulled=()
for p in "${listed[@]}"; do is_listed[$p]=1; done
for p in "${pulled[@]}"; do is_pulled[$p]=1; done

failed=0
declare -A seen=()
echo "The set-up ($setup) lists ${#listed[@]} packages, which install ${#pulled[@]}."
echo "The build in $build uses ${#binaries[@]} programs ($tests tests, $benches benchmarks)."
while IFS=$'\t' read -r what file; do
    pkg=$(owner_of "$file")
    if [ -z "$pkg" ]; then
        echo "MISSING  $what: $file belongs to no Debian package"
        failed=1
        continue
    fi
    [ -n "${seen[$pkg]:-}" ] && continue
    seen[$pkg]=1
    if [ -n "${is_listed[$pkg]:-}" ]; then
        echo "listed   $pkg ($what)"
    elif [ -n "${is_pulled[$pkg]:-}" ]; then
        echo "pulled   $pkg ($what)"
    else
        echo "MISSING  $pkg ($what: $file): neither listed nor pulled in by the list"
        failed=1
    fi
done < <(sort -t $'\t' -k1,1 -u "$used")

if [ $failed -ne 0 ]; then
    echo "check-deps: FAILED: add the packages marked MISSING to $setup"
    exit 1
fi
echo "check-deps: every package the build uses comes with the set-up"
