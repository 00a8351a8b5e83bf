#!/usr/bin/env bash
# One shard of a quarrix search as one task of a Slurm job array: task k of
# n runs "-shard k/n" and writes shard-k.txt in the output folder. Submit it
# with submit_shards.sh, which also queues the step that puts the shards
# together in order.
#
#   sbatch --array=1-N quarrix_shards.sbatch OUTDIR QUARRIX [quarrix options...]
#SBATCH --job-name=quarrix-shard
#SBATCH --ntasks=1
set -eu
out=$1
quarrix=$2
shift 2
k=${SLURM_ARRAY_TASK_ID:?run as a task of a job array}
n=${SLURM_ARRAY_TASK_COUNT:?run as a task of a job array}
# Written under a temporary name and renamed when whole, so that a shard
# that failed or was stopped never passes for a finished one.
"$quarrix" "$@" -shard "$k/$n" -threads "${SLURM_CPUS_PER_TASK:-1}" > "$out/shard-$k.txt.part"
mv "$out/shard-$k.txt.part" "$out/shard-$k.txt"
