#!/usr/bin/env bash
# Reading time against cells and evaluation time and peak memory against
# generations, one fresh process per figure (cost_probe), and the long
# block x glider search.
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
