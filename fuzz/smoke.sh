#!/bin/sh
# One fixed fuzz run of a target, as scripts/test runs it: a fixed seed, the
# committed corpus, and a budget of runs counted past that corpus, so that the
# target really fuzzes and a failure comes back on every run. Where address
# randomisation cannot be switched off (some CI containers), the same seed drifts
# and may breed inputs that take seconds each (dense XYZ frames); a cap on the
# whole run's time keeps the stage bounded there, and the run still has to fuzz
# past its corpus.
#   smoke.sh FUZZER WORK_DIR RUNS SEED MAX_LEN CORPUS_DIR...
# New inputs and crash files go to WORK_DIR, emptied first; the files the target
# writes (settings, presets, inputs handed over as files) go to WORK_DIR/scratch,
# which is removed when the run ends, however it ends.
set -eu
again="sh $0 $*"
fuzzer=$1 work=$2 runs=$3 seed=$4 max_len=$5
shift 5
rm -rf "$work"
mkdir -p "$work/found" "$work/scratch"
export QV_FUZZ_SCRATCH="$work/scratch"
trap 'rm -rf "$work/scratch"' EXIT
trap 'exit 1' INT TERM
loaded=$(find "$@" -type f | wc -l)
set -- -seed="$seed" -runs=$((loaded + runs)) -max_len="$max_len" -timeout=10 -max_total_time=90 -rss_limit_mb=2048 \
  -reload=0 -artifact_prefix="$work/" "$work/found" "$@"
# Without address randomisation the same seed takes the same path (with it, two
# runs of one seed drift apart).
fixed=
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed="setarch $(uname -m) -R"; fi
status=0
$fixed "$fuzzer" "$@" >"$work/log" 2>&1 || status=$?
inited=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' "$work/log" | head -n 1)
finished=$(sed -n 's/^#\([0-9]*\)[[:space:]]*DONE.*/\1/p' "$work/log" | tail -n 1)
name=$(basename "$fuzzer")
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/log"
  echo "$name failed (exit $status); the same run again: $again"
  for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -e "$crash" ] && echo "  the input alone: $fuzzer $crash"
  done
  exit 1
fi
echo "$name: corpus ${loaded} files, INITED at #${inited:-?}, DONE at #${finished:-?}"
if [ -z "$inited" ] || [ -z "$finished" ] || [ "$finished" -le "$inited" ]; then
  echo "$name did not fuzz past its corpus"
  exit 1
fi
