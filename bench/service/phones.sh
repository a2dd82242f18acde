#!/usr/bin/env bash
# A city's game day on one small machine: PHONES phones (keep-alive connections, one state poll
# every 2.5 to 3.5 s each) from CLIENTS load processes against ombravela-service on two cores.
#
#   bench/service/phones.sh [BUILD_DIR]
#
# Settings (environment): PHONES (40000), CLIENTS (8), DURATION (seconds, 40), SERVER_CPUS ("0,1"),
# CLIENT_CPUS ("2-9"), PROCESSES (service processes sharing the port and the database, 4),
# THREADS (I/O threads per service process, 1), WORKERS (database workers per process, 2),
# STATE_COPY (on). A process holds at most its open-file limit of connections, so a city's
# phones are spread over several (the kernel deals new connections out among them). Each client
# process binds its own loopback source address, so the phones do not run out of local ports.
# Prints one line per client and the total; the p99 reported is the largest of the clients' p99s
# (an upper bound of the whole).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=${1:-$root/build}
service_bin=$build/service/main/ombravela-service
admin_bin=$build/tools/admin/ombravela-admin
phones_bin=$build/bench/service/bench_phones
phones=${PHONES:-40000}
clients=${CLIENTS:-8}
duration=${DURATION:-40}
server_cpus=${SERVER_CPUS:-0,1}
client_cpus=${CLIENT_CPUS:-2-9}
processes=${PROCESSES:-4}
threads=${THREADS:-1}
workers=${WORKERS:-2}
state_copy=${STATE_COPY:-on}
[[ -x "$service_bin" && -x "$admin_bin" && -x "$phones_bin" ]] || { echo "bench: build the service and bench_phones first ($build)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/omb-phones-XXXXXX")
service_pids=()
cleanup() {
  for pid in "${service_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# Every phone is a descriptor in the service and in a client.
ulimit -Hn 200000 2>/dev/null || true
ulimit -n "$(ulimit -Hn)"

"$admin_bin" --db "sqlite:$work/bench.sqlite" seed "$root/content/demo/seed/seed.json" >/dev/null
start_service() {  # listen address, log file
  taskset -c "$server_cpus" "$service_bin" --db "sqlite:$work/bench.sqlite" --listen "$1" --port-file "$work/port.$2" \
    --threads "$threads" --workers "$workers" --log-level warning --max-connections 100000 --client-timeout 60 \
    --state-copy "$state_copy" --reuse-port on 2>"$work/service.$2.log" &
  service_pids+=($!)
  for _ in $(seq 100); do [[ -s "$work/port.$2" ]] && break; sleep 0.05; done
}
start_service 127.0.0.1:0 1
port=$(cat "$work/port.1")
for k in $(seq 2 "$processes"); do start_service "127.0.0.1:$port" "$k"; done
url="http://127.0.0.1:$port/"
post() { curl -s --data "$1" "$url"; }
game=$(post "functionName=ComprobarCodigoReserva&IdReserva=DEMO1" | grep -o '"id":[0-9]*' | head -1 | cut -d: -f2)
player=""
for _ in 1 2 3 4; do
  joined=$(post "functionName=UnirseAPartidaConReserva&IdPartida=$game&idUsuario=")
  player=${player:-$(echo "$joined" | grep -o '"idUsuario":"[0-9a-f]*"' | cut -d'"' -f4)}
done
[[ $(post "functionName=SetPartidaActivaProg&IdPartida=$game&idRemitente=$player") == done ]] || { echo "bench: no game" >&2; exit 1; }
body="functionName=GetInfoJuego&IdPartida=$game&idUsuario=$player&coordenadas=43.3236%3B-1.9853"

per=$(( phones / clients ))
cpu_seconds() {  # of every service process, user and system, to the clock tick
  local ticks=0 t
  for pid in "${service_pids[@]}"; do
    t=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)
    ticks=$(( ticks + t ))
  done
  awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }'
}
rss_mb() { local total=0; for pid in "${service_pids[@]}"; do total=$(( total + $(ps -o rss= -p "$pid") )); done; echo $(( total / 1024 )); }
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
cpu_start=$(cpu_seconds)
for k in $(seq 1 "$clients"); do
  taskset -c "$client_cpus" "$phones_bin" 127.0.0.1 "$port" "$per" "$duration" "$body" "127.0.0.$(( 10 + k ))" \
    > "$work/client.$k" &
done
client_pids=()
for pid in $(jobs -p); do [[ " ${service_pids[*]} " == *" $pid "* ]] || client_pids+=("$pid"); done
sleep $(( duration / 2 ))
held=""
for pid in "${service_pids[@]}"; do held="$held $(ls /proc/"$pid"/fd | wc -l)"; done
wait "${client_pids[@]}" 2>/dev/null || true
for k in $(seq 1 "$clients"); do while [[ ! -s "$work/client.$k" ]]; do sleep 0.1; done; done
cat "$work"/client.*
awk '{
  for (i = 2; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] += kv[2]; if (kv[1] == "p99_ms" && kv[2] > p99) p99 = kv[2]; if (kv[1] == "max_ms" && kv[2] > mx) mx = kv[2] }
} END {
  printf "TOTAL phones=%d connected=%d refused=%d polls=%d errors=%d p99_ms<=%.2f max_ms=%.2f\n", f["phones"], f["connected"], f["refused"], f["polls"], f["errors"], p99, mx
}' "$work"/client.*
cpu_end=$(cpu_seconds)
cpu_used=$(awk -v a="$cpu_start" -v b="$cpu_end" 'BEGIN { printf "%.1f", b - a }')
echo "service: $processes processes x $threads I/O threads on cores $server_cpus, state copy $state_copy," \
  "CPU $cpu_used s in ${duration} s ($(awk -v c="$cpu_used" -v d="$duration" 'BEGIN { printf "%.2f", c / d }') cores), RSS $(rss_mb) MB;" \
  "load average before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg)"
echo "open descriptors per service process at mid-run:$held"
echo "service logs (most frequent lines):"; cat "$work"/service.*.log | sort | uniq -c | sort -rn | head -5
