#!/usr/bin/env bash
# Runs a quarrix search as N shards of a Slurm job array and, once every
# shard has finished, puts their outputs together in shard order into
# OUTDIR/found.txt: byte for byte the output of the whole search run at once.
#
#   submit_shards.sh N OUTDIR QUARRIX [quarrix options...]
#
# Extra sbatch options (a partition, a time limit, --cpus-per-task) go in
# the environment variable SBATCH_OPTIONS. Prints the id of the final job;
# `sbatch --wait` style waiting is left to the caller (squeue, or
# scontrol show job ID).
set -eu
if [ $# -lt 3 ]; then
    echo "usage: submit_shards.sh N OUTDIR QUARRIX [quarrix options...]" >&2
    exit 2
fi
n=$1
out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The tasks run in the folder this is called from, as sbatch does, so the
# search's own file names mean the same to them; a program named by a path
# is made absolute too.
quarrix=$1
shift
case $quarrix in
    /*) ;;
    */*) quarrix=$(cd "$(dirname "$quarrix")" && pwd)/$(basename "$quarrix") ;;
esac
read -r -a extra <<< "${SBATCH_OPTIONS:-}"
array=$(sbatch --parsable "${extra[@]}" --array="1-$n" \
    --output="$out/shard-%a.log" "$here/quarrix_shards.sbatch" "$out" "$quarrix" "$@")
# The last step runs only when every task of the array ended well, and is
# cancelled when one did not.
files=()
for k in $(seq 1 "$n"); do files+=("$out/shard-$k.txt"); done
join="cat $(printf '%q ' "${files[@]}")> $(printf '%q' "$out/found.txt.part")"
join+=" && mv $(printf '%q %q' "$out/found.txt.part" "$out/found.txt")"
sbatch --parsable "${extra[@]}" --dependency="afterok:$array" --kill-on-invalid-dep=yes \
    --output="$out/join.log" --job-name=quarrix-join --wrap="$join"
