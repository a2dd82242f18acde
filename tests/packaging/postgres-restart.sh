#!/usr/bin/env bash
# What the operating guide says the service does when PostgreSQL restarts, on a cluster of its
# own (pg_fixture.sh): while it is down, /health and forms answer 503 and the service keeps
# running; once it is back, the workers connect again by themselves and every form succeeds.
#
#   postgres-restart.sh SERVICE_BIN ADMIN_BIN SEED_FILE
set -euo pipefail
service_bin=${1:?service binary}
admin_bin=${2:?admin binary}
seed=${3:?seed file}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fixture=$here/../service/pg_fixture.sh
fail() { echo "postgres-restart: FAILED: $*" >&2; [[ -f "${work:-}/service.log" ]] && tail -20 "$work/service.log" >&2; exit 1; }
say() { echo "postgres-restart: $*"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/omb-pg-restart-XXXXXX")
service_pid=""
cleanup() {
  set +e
  if [[ -n "$service_pid" ]]; then kill -TERM "$service_pid" 2>/dev/null; wait "$service_pid" 2>/dev/null; fi
  "$fixture" stop "$work/pg" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

"$fixture" start "$work/pg" >/dev/null
cluster=$(cat "$work/pg/data_path")
data=$cluster/data
bin=$(dirname "$(awk '{print $1; exit}' "$data/postmaster.opts")")
[[ -x "$bin/pg_ctl" ]] || fail "no pg_ctl beside the cluster's postgres ($bin)"
as_owner=()
[[ $(id -u) -eq 0 ]] && as_owner=(runuser -u postgres --)
pg_ctl() { "${as_owner[@]}" "$bin/pg_ctl" -D "$data" -w -t 60 "$@" >/dev/null; }

db="postgres:$(cat "$work/pg/url")ombravela"
"$admin_bin" --db "$db" create >/dev/null
"$admin_bin" --db "$db" seed "$seed" >/dev/null
TZ=Europe/Madrid "$service_bin" --db "$db" --listen 127.0.0.1:0 --port-file "$work/port" --workers 2 \
  2>"$work/service.log" &
service_pid=$!

# Waits up to ten seconds for a condition.
wait_for() {
  local _
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
wait_for test -s "$work/port" || fail "the service did not start"
url="http://127.0.0.1:$(cat "$work/port")"
status() { curl -s -o "$work/body" -w '%{http_code}' "$@"; }
booking() { status --data "functionName=ComprobarCodigoReserva&IdReserva=DEMO1" "$url/"; }
healthy() { [[ "$(status "$url/health")" == 200 ]]; }
booking_answers() { [[ "$(booking)" == 200 ]] && grep -q '"id":' "$work/body"; }

booking_answers || fail "the seeded booking does not answer before the restart"

say "stopping PostgreSQL"
pg_ctl -m fast stop
for _ in 1 2 3; do
  [[ "$(booking)" == 503 ]] || fail "a form while PostgreSQL is down answered $(cat "$work/body")"
  grep -qx 'Error: ocupado' "$work/body" || fail "the 503 reply is not the busy word: $(cat "$work/body")"
done
[[ "$(status "$url/health")" == 503 ]] || fail "/health does not say the database is down"
kill -0 "$service_pid" || fail "the service died with its database"

say "starting PostgreSQL again"
# The same port and socket folder as the fixture gave it.
port=$(sed -n 's|.*:\([0-9]*\)/$|\1|p' "$work/pg/url")
pg_ctl -l "$cluster/server.log" -o "-p $port -k $cluster -c listen_addresses=127.0.0.1" start
wait_for healthy || fail "/health did not come back after PostgreSQL did"
# A worker that had no request while PostgreSQL was down learns of its lost connection on its
# next one (503) and connects again: at most one such answer per worker, then every form succeeds.
lost=0
for _ in $(seq 12); do
  if booking_answers; then continue; fi
  grep -qx 'Error: ocupado' "$work/body" || fail "a form after the restart answered $(cat "$work/body")"
  lost=$(( lost + 1 ))
done
(( lost <= 2 )) || fail "$lost forms failed after PostgreSQL was back (2 workers)"
for _ in $(seq 4); do
  booking_answers || fail "a form after the workers reconnected answered $(cat "$work/body")"
done
grep -q 'error: store failure in ComprobarCodigoReserva' "$work/service.log" || fail "the failed forms were not logged"
grep -q 'error: health: database unreachable' "$work/service.log" || fail "the failed health check was not logged"
say "passed: 503 while PostgreSQL was down, forms answered again once it was back, the service never restarted"
