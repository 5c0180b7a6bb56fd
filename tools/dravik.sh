#!/usr/bin/env bash
# Installs what is missing, builds, and then runs the program or the tests.
#   tools/dravik.sh run [file]   build and start Dravik
#   tools/dravik.sh test         build and run every test, normally and under
#                                AddressSanitizer + UndefinedBehaviorSanitizer,
#                                then each fuzz harness for FUZZ_SECONDS (60)
#   tools/dravik.sh fuzz [secs]  build and run only the fuzz harnesses
set -euo pipefail

PACKAGES="cmake g++ make pkg-config libgtk-3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxtst6 locales clang libclang-rt-14-dev ghostscript hershey-fonts-data python3 python3-ezdxf"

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

# Every harness of tests/fuzz at once, each for $1 seconds from its seeds;
# new inputs and crash files stay under build-fuzz/.
run_fuzz() {
    local secs=$1 dir=$top/build-fuzz pids=() names=() failed=0
    build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    for src in "$top"/tests/fuzz/fuzz_*.cpp; do
        [ -e "$src" ] || continue
        local name
        name=$(basename "$src" .cpp)
        local seeds=$top/tests/fuzz/corpus/${name#fuzz_}
        mkdir -p "$dir/corpus/$name" "$dir/artifacts/$name"
        local dirs=("$dir/corpus/$name")
        [ -d "$seeds" ] && dirs+=("$seeds")
        "$dir/tests/fuzz/$name" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 \
            -artifact_prefix="$dir/artifacts/$name/" "${dirs[@]}" >"$dir/$name.log" 2>&1 &
        pids+=($!)
        names+=("$name")
    done
    for i in "${!pids[@]}"; do
        if wait "${pids[$i]}"; then
            echo "fuzz ${names[$i]}: no failure ($(grep -o 'Done [0-9]* runs in [0-9]* second' "$dir/${names[$i]}.log" | tail -n 1))"
        else
            echo "fuzz ${names[$i]}: FAILED, see $dir/${names[$i]}.log"
            tail -n 40 "$dir/${names[$i]}.log"
            failed=1
        fi
    done
    return $failed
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
    run_fuzz "${FUZZ_SECONDS:-60}"
    ;;
fuzz)
    install_missing
    run_fuzz "${2:-600}"
    ;;
*)
    echo "usage: $0 run [file] | test | fuzz [seconds]" >&2
    exit 2
    ;;
esac
