#!/usr/bin/env bash
# The Slurm recipe (tools/cluster/submit_shards.sh) on a one-node cluster of
# its own: a private munge daemon and Slurm controller and node daemon on
# localhost, started here and stopped at the end. The shards, joined in
# order by the final job, must equal the unsharded run byte for byte.
#
#   slurm_test.sh QUARRIX
#
# Exits 77 (skipped) with a message where Slurm or munge is not installed,
# or where the daemons cannot start (not root, no such rights).
set -u
quarrix=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
skip() { echo "skipped: $*"; exit 77; }

for program in sbatch squeue sinfo slurmctld slurmd munged; do
    command -v "$program" > /dev/null || skip "$program is not installed (Debian: slurm-wlm, munge)"
done
[ "$(id -u)" = 0 ] || skip "the test daemons run as root, and this is not root"

dir=$(mktemp -d /tmp/quarrix-slurm.XXXXXX)
pids=()
cleanup() {
    for pid_file in "$dir"/*.pid; do
        [ -f "$pid_file" ] && kill "$(cat "$pid_file")" 2> /dev/null
    done
    sleep 0.5
    rm -rf "$dir"
}
trap cleanup EXIT

# Ports of our own, away from a real cluster's 6817 and 6818.
port=$((20000 + RANDOM % 20000))
mkdir -p "$dir/state" "$dir/spool" "$dir/munge" "$dir/out"
chmod 700 "$dir/munge"
head -c 1024 /dev/urandom > "$dir/munge.key"
chmod 600 "$dir/munge.key"
munged --force -S "$dir/munge/socket" --key-file="$dir/munge.key" --pid-file="$dir/munged.pid" \
    --log-file="$dir/munged.log" --seed-file="$dir/munged.seed" || skip "munged does not start"

cat > "$dir/slurm.conf" <<CONF
ClusterName=quarrixtest
SlurmctldHost=localhost
SlurmUser=root
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
NodeName=localhost CPUs=2 State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$dir/slurm.conf
slurmctld -f "$SLURM_CONF" || skip "slurmctld does not start"
slurmd -f "$SLURM_CONF" || skip "slurmd does not start"
up=no
for _ in $(seq 1 40); do
    if sinfo -h -o %T 2> /dev/null | grep -qx idle; then up=yes; break; fi
    sleep 0.5
done
[ "$up" = yes ] || skip "the node did not come up: $(tail -n 3 "$dir/slurmd.log" 2> /dev/null)"

lists=$root/examples/lists
args=(-pat "$lists/small_objects.txt" "$lists/gliders.txt" -nph 4 -tc 5 6 -gen 600)
join=$("$root/tools/cluster/submit_shards.sh" 3 "$dir/out" "$quarrix" "${args[@]}") || {
    echo "FAIL: submit_shards.sh failed"; exit 1; }
for _ in $(seq 1 240); do
    [ -f "$dir/out/found.txt" ] && break
    # A failed shard cancels the join; nothing is left to wait for.
    [ -z "$(squeue -h 2> /dev/null)" ] && sleep 1 && break
    sleep 0.5
done
if [ ! -f "$dir/out/found.txt" ]; then
    echo "FAIL: job $join did not finish; squeue:"; squeue
    tail -n 20 "$dir"/out/*.log "$dir/slurmctld.log"
    exit 1
fi
"$quarrix" "${args[@]}" > "$dir/whole.txt"
if ! cmp "$dir/whole.txt" "$dir/out/found.txt"; then
    echo "FAIL: the joined shards differ from the whole run"
    exit 1
fi
echo "ok: 3 shards on Slurm equal the whole run ($(wc -l < "$dir/whole.txt") lines)"
