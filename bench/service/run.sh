#!/usr/bin/env bash
# Polls "GetInfoJuego" of a running demo game with wrk at several connection counts, and has
# nginx serve the very same reply bytes from a static file as the reference, in the same run.
#
#   bench/service/run.sh [BUILD_DIR]
#
# Settings (environment): CONNECTIONS ("64 1000 5000"), DURATION (seconds per run, 10),
# SERVER_CPUS (cores for the service and for nginx, one after the other: "0,1"),
# CLIENT_CPUS (cores for wrk: "2-5"), WRK_THREADS (4), WORKERS (service database workers, 4),
# STATE_COPY (on: the poll from the copy in memory; off: every poll reads the database),
# PROFILE (a file: perf records the service's threads during each service run, one file per
# connection count, PROFILE.C).
# Prints a Markdown table; needs wrk, nginx, curl, awk and taskset.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=${1:-$root/build}
service_bin=$build/service/main/ombravela-service
admin_bin=$build/tools/admin/ombravela-admin
connections=${CONNECTIONS:-64 1000 5000}
duration=${DURATION:-10}
server_cpus=${SERVER_CPUS:-0,1}
client_cpus=${CLIENT_CPUS:-2-5}
wrk_threads=${WRK_THREADS:-4}
workers=${WORKERS:-4}

for tool in wrk nginx curl taskset; do
  command -v "$tool" >/dev/null || [[ -x /usr/sbin/$tool ]] || { echo "bench: $tool is missing" >&2; exit 1; }
done
[[ -x "$service_bin" && -x "$admin_bin" ]] || { echo "bench: build the service first ($build)" >&2; exit 1; }
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d "${TMPDIR:-/tmp}/omb-bench-XXXXXX")
chmod 755 "$work"
service_pid=""
nginx_pid=""
cleanup() {
  [[ -n "$service_pid" ]] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null || true
  [[ -n "$nginx_pid" ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -n "$(ulimit -Hn)"

"$admin_bin" --db "sqlite:$work/bench.sqlite" seed "$root/content/demo/seed/seed.json" >/dev/null
taskset -c "$server_cpus" "$service_bin" --db "sqlite:$work/bench.sqlite" --listen 127.0.0.1:0 \
  --port-file "$work/port" --threads 2 --workers "$workers" --log-level warning --state-copy "${STATE_COPY:-on}" \
  2>"$work/service.log" &
service_pid=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.05; done
port=$(cat "$work/port")
url="http://127.0.0.1:$port/"
post() { curl -s --data "$1" "$url"; }

# A running game of the demo booking with four members.
game=$(post "functionName=ComprobarCodigoReserva&IdReserva=DEMO1" | grep -o '"id":[0-9]*' | head -1 | cut -d: -f2)
player=""
for _ in 1 2 3 4; do
  joined=$(post "functionName=UnirseAPartidaConReserva&IdPartida=$game&idUsuario=")
  player=${player:-$(echo "$joined" | grep -o '"idUsuario":"[0-9a-f]*"' | cut -d'"' -f4)}
done
[[ $(post "functionName=SetPartidaActivaProg&IdPartida=$game&idRemitente=$player") == done ]] || { echo "bench: no game" >&2; exit 1; }
body="functionName=GetInfoJuego&IdPartida=$game&idUsuario=$player&coordenadas=43.3236%3B-1.9853"
mkdir -p "$work/www"
post "$body" > "$work/www/state.txt"
reply_bytes=$(wc -c < "$work/www/state.txt")

nginx_port=$(( port + 1 ))
cat > "$work/nginx.conf" <<CONF
worker_processes 2;
error_log $work/nginx-error.log warn;
pid $work/nginx.pid;
events { worker_connections 20000; }
http {
  access_log off;
  keepalive_requests 100000000;
  keepalive_timeout 75s;
  server {
    listen 127.0.0.1:$nginx_port backlog=4096;
    location / { root $work/www; default_type text/plain; }
  }
}
CONF
taskset -c "$server_cpus" "$nginx_bin" -c "$work/nginx.conf" -p "$work" -g 'daemon off;' &
nginx_pid=$!
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$nginx_port/state.txt" >/dev/null && break; sleep 0.05; done

rss_kb() { ps -o rss= -p "$service_pid" | tr -d ' '; }
measure() {  # url connections [body] -> "req/s p50_ms p99_ms errors"
  local target=$1 c=$2 b=${3:-}
  local threads=$(( c < wrk_threads ? c : wrk_threads ))
  local line
  line=$(OMB_BENCH_BODY="$b" taskset -c "$client_cpus" wrk -t "$threads" -c "$c" -d "${duration}s" --timeout 10s \
           -s "$root/bench/service/form.lua" "$target" | grep '^RESULT')
  echo "$line" | awk '{
    for (i = 2; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] }
    errors = f["connect"] + f["read"] + f["write"] + f["timeout"] + f["status"]
    printf "%.0f %.2f %.2f %d %d\n", f["requests"] / (f["duration_us"] / 1e6), f["p50_us"] / 1000, f["p99_us"] / 1000, errors, f["connect"]
  }'
}

idle_rss=$(rss_kb)
echo "GetInfoJuego reply: $reply_bytes bytes; service on cores $server_cpus (2 I/O threads, $workers workers, SQLite), wrk on $client_cpus; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| connections | service req/s | p50 ms | p99 ms | errors (connect) | nginx req/s | p50 ms | p99 ms | errors (connect) | ratio | service RSS MB |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for c in $connections; do
  OMB_BENCH_BODY="$body" taskset -c "$client_cpus" wrk -t 2 -c 64 -d 2s -s "$root/bench/service/form.lua" "$url" >/dev/null  # warm-up
  perf_pid=""
  if [[ -n "${PROFILE:-}" ]]; then
    perf record -q -g -p "$service_pid" -o "$PROFILE.$c" -- sleep "$duration" >/dev/null 2>&1 &
    perf_pid=$!
  fi
  read -r s_rps s_p50 s_p99 s_err s_conn < <(measure "$url" "$c" "$body")
  [[ -n "$perf_pid" ]] && wait "$perf_pid"
  rss=$(rss_kb)
  read -r n_rps n_p50 n_p99 n_err n_conn < <(measure "http://127.0.0.1:$nginx_port/state.txt" "$c")
  ratio=$(awk -v s="$s_rps" -v n="$n_rps" 'BEGIN { printf "%.2f", s / (n > 0 ? n : 1) }')
  echo "| $c | $s_rps | $s_p50 | $s_p99 | $s_err ($s_conn) | $n_rps | $n_p50 | $n_p99 | $n_err ($n_conn) | $ratio | $(( rss / 1024 )) |"
done
echo
echo "service RSS idle: $(( idle_rss / 1024 )) MB"
