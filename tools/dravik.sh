#!/usr/bin/env bash
# Installs what is missing, builds, and then runs the program or the tests.
#   tools/dravik.sh run [file]   build and start Dravik
#   tools/dravik.sh test         build and run every test, normally and under
#                                AddressSanitizer + UndefinedBehaviorSanitizer
set -euo pipefail

PACKAGES="cmake g++ make pkg-config libgtk-3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxtst6 locales hershey-fonts-data"

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 4)

install_missing() {
    local missing=()
    for p in $PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        if [ "$(id -u)" -eq 0 ]; then
            apt-get update
            DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
        else
            echo "Missing packages. Run as root:"
            echo "  apt-get install -y ${missing[*]}"
            exit 1
        fi
    fi
    # The number tests also run under a German locale.
    if [ "$(id -u)" -eq 0 ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen 2>/dev/null || true
        grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
        locale-gen >/dev/null 2>&1 || true
    fi
}

build() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

run_tests() {
    local dir=$1
    (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs")
}

case "${1:-}" in
run)
    shift
    install_missing
    build "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec "$top/build/dravik" "$@"
    ;;
test)
    install_missing
    build "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_SANITIZE=OFF
    run_tests "$top/build"
    build "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DDRAVIK_SANITIZE=ON -DDRAVIK_BENCH=OFF
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
    run_tests "$top/build-asan"
    ;;
*)
    echo "usage: $0 run [file] | test" >&2
    exit 2
    ;;
esac
