#!/usr/bin/env bash
# Builds the project three times and runs every test in each build: as a
# normal release build, under AddressSanitizer and UndefinedBehaviorSanitizer,
# and under ThreadSanitizer (the search's workers; every search case also
# runs on four threads).
#
#   bash tests/run_all.sh
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

run() {
    local dir=$1; shift
    cmake -S . -B "$dir" "$@" > /dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== release build"
run build -DCMAKE_BUILD_TYPE=Release -DQUARRIX_BENCH=ON -DQUARRIX_WERROR=ON
echo "== sanitizer build (address, undefined)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUARRIX_SANITIZE=ON -DQUARRIX_WERROR=ON
echo "== thread sanitizer build"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARRIX_TSAN=ON -DQUARRIX_WERROR=ON
echo "== fuzz targets, 30 s each"
FUZZ_SEED=1 bash fuzz/run.sh 30 pattern_read tessary_layout search_settings tiles_evolve layer_period search_run \
    tessary_options plendor_options
