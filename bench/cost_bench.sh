#!/usr/bin/env bash
# Reading time against cells and evaluation time and peak memory against
# generations, one fresh process per figure (cost_probe), the long
# block x glider search, and the inputs whose cost once grew faster than
# they did: a long contact window, a gun's collisions, a pattern of a
# million cells, and plendor's census of large soups.
#
#   bash bench/cost_bench.sh BUILD_DIR
set -eu
build=${1:-build}
probe="$build/bench/cost_probe"
echo "reading a column of N cells"
for n in 125000 250000 500000 1000000; do
    read -r s kb _ <<< "$("$probe" read "$n")"
    echo "  $n cells: $s s, peak $kb KB"
done
echo "block and two gliders side by side"
for g in 10000 20000 40000; do
    read -r s kb _ <<< "$("$probe" pair "$g")"
    echo "  $g generations: $s s, peak $kb KB"
done
echo "Gosper glider gun"
for g in 10000 100000; do
    read -r s kb pop <<< "$("$probe" gun "$g")"
    echo "  $g generations: $s s, peak $kb KB, $pop cells"
done
echo "the same through tiles_evolve_points, as the searcher runs a collision"
for g in 40000; do
    read -r s kb _ <<< "$("$probe" pair-points "$g")"
    echo "  pair, $g generations: $s s, peak $kb KB"
done
for g in 100000 1000000; do
    read -r s kb pop <<< "$("$probe" gun-points "$g")"
    echo "  gun, $g generations: $s s, peak $kb KB, $pop cells"
done
# Whole searches: a block, and two blocks 5,000 cells apart, against a
# glider in four phases, evaluated deep.
quarrix="$build/search/quarrix"
root=$(cd "$(dirname "$0")/.." && pwd)
glider="$root/examples/spaceships/glider.txt"
far=$(mktemp) cell=$(mktemp) spaced=$(mktemp) took=$(mktemp)
trap 'rm -f "$far" "$cell" "$spaced" "$took"' EXIT
printf '0 0\n1 0\n0 1\n1 1\n5000 5000\n5001 5000\n5000 5001\n5001 5001\n' > "$far"
search() {
    /usr/bin/time -f "%e s, peak %M KB" "$quarrix" -threads 1 -pat "$1" "$glider" -nph 4 -tc 1 6 -gen "$2" \
        2>&1 > /dev/null | tail -n 1
}
echo "block x glider search"
echo "  -gen 2147483643: $(search "$root/examples/still_lifes/block.txt" 2147483643)"
echo "two blocks 5,000 apart x glider search"
for g in 3000 2147483643; do
    echo "  -gen $g: $(search "$far" "$g")"
done
echo "20 random 16 x 16 soups x glider search (-tc 2 8)"
soups() {
    /usr/bin/time -f "%e s, peak %M KB" "$quarrix" -threads 1 -pat "$root/bench/data/soups16.txt" "$glider" -nph 4 \
        -tc 2 8 -gen "$1" 2>&1 > /dev/null | tail -n 1
}
for g in 100000 2147483000; do
    echo "  -gen $g: $(soups "$g")"
done
# Costs that must grow linearly in what grows.
timed() {
    /usr/bin/time -f "%e s, peak %M KB" "$@" 2>&1 > /dev/null | tail -n 1
}
block="$root/examples/still_lifes/block.txt"
echo "block x glider, contact window -tc 1 N (lines grow with N, each at most 8,190 characters)"
for n in 4000 16000 100000; do
    echo "  N = $n: $(timed "$quarrix" -threads 1 -pat "$block" "$glider" -tc 1 "$n")"
done
printf '*\n' > "$cell"
echo "Gosper gun x one cell, -tc 1 1 (bench/data/gosper_gun.txt)"
for g in 10000 30000 100000 300000; do
    echo "  -gen $g: $(timed "$quarrix" -threads 1 -pat "$root/bench/data/gosper_gun.txt" "$cell" -tc 1 1 -gen "$g")"
done
echo "N cells spaced four apart x glider, no evaluation"
for n in 250000 1000000; do
    awk -v n="$n" 'BEGIN { for (i = 0; i < n; ++i) print 4 * (i % 1000), 4 * int(i / 1000) }' > "$spaced"
    echo "  N = $n: $(timed "$quarrix" -threads 1 -pat "$spaced" "$glider")"
done
echo "N x N block x glider, -gen 0: to the first 30 MB of lines (each line draws the whole collision)"
for n in 1600 2600; do
    awk -v n="$n" 'BEGIN { printf "x = %d, y = %d\n", n, n
        for (y = 1; y <= n; ++y) printf "%do%s", n, y < n ? "$\n" : "!\n" }' > "$spaced"
    /usr/bin/time -o "$took" -f "%e s, peak %M KB" "$quarrix" -threads 1 -pat "$spaced" "$glider" 2> /dev/null |
        head -c 30000000 > /dev/null
    echo "  N = $n: $(tail -n 1 "$took")"
done
echo "plendor -census, a random soup of side N"
for n in 200 400 600 1000; do
    awk -v n="$n" 'BEGIN { srand(n); for (y = 0; y < n; ++y) { line = "";
        for (x = 0; x < n; ++x) line = line (rand() < 0.5 ? "*" : "."); print line } }' > "$spaced"
    echo "  N = $n: $(timed "$build/tools/plendor" -census "$spaced")"
done
# The soup of side 200 laid K x K times, 800 cells apart: the copies never
# meet within the settling limit, so the work should be K^2 times one copy's
# (a soup that is larger, not copied, stays busy longer, and costs more a
# cell for that).
echo "plendor -census, K x K copies of the soup of side 200, 800 cells apart"
for k in 1 2 4; do
    awk -v k="$k" 'BEGIN { srand(200); gap = sprintf("%800s", ""); gsub(/ /, ".", gap);
        for (y = 0; y < 200; ++y) { line = ""; for (x = 0; x < 200; ++x) line = line (rand() < 0.5 ? "*" : ".");
            row[y] = line gap }
        for (t = 0; t < k; ++t) { for (y = 0; y < 200; ++y) { line = ""; for (u = 0; u < k; ++u) line = line row[y];
            print line } for (y = 0; y < 800; ++y) print "." } }' > "$spaced"
    echo "  K = $k: $(timed "$build/tools/plendor" -census "$spaced")"
done
