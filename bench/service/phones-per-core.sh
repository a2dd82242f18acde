#!/usr/bin/env bash
# How many polling phones (one state poll every 2.5 to 3.5 s each) one service core carries with a
# p99 below MAX_P99 ms, every phone connected and no error: phones.sh on one core, with more
# phones each round (doubling, then halving the gap) until a round fails.
#
#   bench/service/phones-per-core.sh [BUILD_DIR]
#
# Settings (environment): CORE (the service's core, 0), CLIENT_CPUS ("2-9"), START (phones of the
# first round, 10000), MAX_PHONES (160000), MAX_P99 (50), DURATION (seconds per round, 30),
# ROUNDS_AFTER_FAIL (halvings of the gap once a round failed, 2), PHONES_PER_PROCESS (15000: a
# service process holds at most its open-file limit of connections), PHONES_PER_CLIENT (5000),
# RETRIES (1: a failed round is run again before it counts, as other work on a shared machine
# can stall the one core for a moment).
# Prints one line per round and the figure last; exits 1 when not even the first round held.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=${1:-$root/build}
core=${CORE:-0}
client_cpus=${CLIENT_CPUS:-2-9}
start=${START:-10000}
max_phones=${MAX_PHONES:-160000}
max_p99=${MAX_P99:-50}
duration=${DURATION:-30}
rounds_after_fail=${ROUNDS_AFTER_FAIL:-2}
per_process=${PHONES_PER_PROCESS:-15000}
per_client=${PHONES_PER_CLIENT:-5000}
retries=${RETRIES:-1}

# One round: "ok|fail p99 cpu_cores line"
attempt() {
  local phones=$1 out total p99 connected refused errors cores
  out=$(PHONES=$phones CLIENTS=$(( (phones + per_client - 1) / per_client )) \
        PROCESSES=$(( (phones + per_process - 1) / per_process )) THREADS=1 WORKERS=1 DURATION=$duration \
        SERVER_CPUS=$core CLIENT_CPUS=$client_cpus "$root/bench/service/phones.sh" "$build" 2>&1) || true
  total=$(echo "$out" | grep '^TOTAL' || true)
  cores=$(echo "$out" | grep -o '([0-9.]* cores)' | tr -d '(' | cut -d' ' -f1 || true)
  [[ -n "$total" ]] || { echo "fail - - phones.sh gave no total: $(echo "$out" | tail -3 | tr '\n' ' ')"; return; }
  p99=$(echo "$total" | grep -o 'p99_ms<=[0-9.]*' | cut -d= -f2)
  connected=$(echo "$total" | grep -o 'connected=[0-9]*' | cut -d= -f2)
  refused=$(echo "$total" | grep -o 'refused=[0-9]*' | cut -d= -f2)
  errors=$(echo "$total" | grep -o 'errors=[0-9]*' | cut -d= -f2)
  if [[ "$connected" == "$phones" && "$refused" == 0 && "$errors" == 0 ]] &&
     awk -v p="$p99" -v m="$max_p99" 'BEGIN { exit !(p < m) }'; then
    echo "ok $p99 ${cores:--} $total"
  else
    echo "fail $p99 ${cores:--} $total"
  fi
}

round() {
  local result tries=0
  for (( ; ; )); do
    result=$(attempt "$1")
    [[ "$result" == ok* ]] || (( tries >= retries )) || { tries=$(( tries + 1 )); echo "$1 phones: failed once, again: $result" >&2; continue; }
    echo "$result"
    return
  done
}

echo "service on core $core, clients on $client_cpus, ${duration} s per round, load average $(cut -d' ' -f1-3 /proc/loadavg)"
best=0 best_p99=- best_cores=- failed=""
phones=$start
while :; do
  read -r verdict p99 cores rest < <(round "$phones")
  echo "$phones phones: $verdict (p99 $p99 ms, service $cores cores) $rest"
  if [[ "$verdict" == ok ]]; then
    best=$phones best_p99=$p99 best_cores=$cores
    [[ -z "$failed" ]] || break
    (( phones * 2 <= max_phones )) || break
    phones=$(( phones * 2 ))
  else
    failed=$phones
    break
  fi
done
# Between the last good round and the first bad one.
while [[ -n "$failed" ]] && (( rounds_after_fail > 0 )) && (( failed - best > start / 4 )); do
  rounds_after_fail=$(( rounds_after_fail - 1 ))
  phones=$(( (best + failed) / 2 ))
  read -r verdict p99 cores rest < <(round "$phones")
  echo "$phones phones: $verdict (p99 $p99 ms, service $cores cores) $rest"
  if [[ "$verdict" == ok ]]; then best=$phones best_p99=$p99 best_cores=$cores; else failed=$phones; fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ -z "$failed" ]]; then
  echo "phones per core: at least $best (p99 $best_p99 ms, service $best_cores cores; no round failed up to $max_phones)"
else
  echo "phones per core: $best (p99 $best_p99 ms, service $best_cores cores; $failed failed)"
fi
(( best > 0 ))
