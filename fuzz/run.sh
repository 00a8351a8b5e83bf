#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ in build-fuzz and runs each for
# SECONDS seconds (default 30), one after the other. The checked-in seeds in
# fuzz/corpus/<name> start each run; what the fuzzer finds on the way goes to
# build-fuzz/corpus/<name>, which later runs go on from. A crash stops the
# script with the fuzzer's status, its input saved in build-fuzz/crashes.
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]     e.g. bash fuzz/run.sh 3600 tiles_evolve
#
# FUZZ_SEED fixes libFuzzer's seed (0, the default, draws one): CI's short
# runs use a fixed one, so that a run that passed here passes there, and
# long runs by hand explore afresh each time.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
if ! command -v clang++ > /dev/null; then
    echo "fuzz: clang++ not found; the fuzz targets are not run"
    exit 0
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(pattern_read tessary_layout search_settings tiles_evolve layer_period search_run
             tessary_options plendor_options)
fi
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARRIX_FUZZ=ON -DQUARRIX_TESTS=OFF > /dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" > /dev/null
mkdir -p build-fuzz/crashes
for name in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$name"
    echo "== fuzz_$name for ${seconds} s"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
        -seed="${FUZZ_SEED:-0}" \
        -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/"$name"- \
        "build-fuzz/corpus/$name" "fuzz/corpus/$name" 2>&1 | grep -E "^#[0-9]+.*DONE|ERROR|SUMMARY|stat::number_of_executed_units|Test unit written" || true
    [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz_$name failed"; exit 1; }
done
