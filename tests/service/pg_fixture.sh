#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the service tests (CTest FIXTURES_SETUP / CLEANUP).
#
#   pg_fixture.sh start DIR   initdb in a fresh temporary folder, start it on a free loopback
#                             port, write its address to DIR/url ("postgresql://omb@127.0.0.1:PORT/")
#   pg_fixture.sh stop DIR    stop it and remove everything
#
# PostgreSQL refuses to run as root: as root the cluster belongs to the "postgres" user (made
# when missing). Any failure fails the fixture, and with it every PostgreSQL test.
set -euo pipefail

command=${1:?start or stop}
dir=${2:?folder for the address file}

bin=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  [[ -x "$candidate/initdb" ]] && { bin=$candidate; break; }
done
if [[ -z "$bin" ]] && command -v initdb >/dev/null; then bin=$(dirname "$(command -v initdb)"); fi
[[ -n "$bin" ]] || { echo "pg_fixture: no PostgreSQL server found (install the postgresql package)" >&2; exit 1; }

run=()
owner=$(id -un)
if [[ $(id -u) -eq 0 ]]; then
  owner=postgres
  if ! id "$owner" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$owner"
  fi
  run=(runuser -u "$owner" --)
fi

stop_cluster() {
  [[ -f "$dir/data_path" ]] || return 0
  local data
  data=$(cat "$dir/data_path")
  if [[ -f "$data/data/postmaster.pid" ]]; then
    "${run[@]}" "$bin/pg_ctl" -D "$data/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  fi
  rm -rf "$data"
  rm -f "$dir/data_path" "$dir/url"
}

case "$command" in
  start)
    mkdir -p "$dir"
    stop_cluster  # leftovers of an interrupted run
    data=$(mktemp -d "${TMPDIR:-/tmp}/omb-pg-XXXXXX")
    echo "$data" > "$dir/data_path"
    chown "$owner" "$data"
    chmod 700 "$data"
    if ! "${run[@]}" "$bin/initdb" -D "$data/data" -U omb --auth=trust --encoding=UTF8 --locale=C >"$data/initdb.log" 2>&1; then
      cat "$data/initdb.log" >&2
      echo "pg_fixture: initdb failed" >&2
      exit 1
    fi
    for attempt in 1 2 3 4 5 6 7 8; do
      port=$(( 20000 + RANDOM % 30000 ))
      if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then continue; fi  # taken
      if "${run[@]}" "$bin/pg_ctl" -D "$data/data" -l "$data/server.log" -w -t 60 \
           -o "-p $port -k $data -c listen_addresses=127.0.0.1 -c max_connections=300 -c shared_buffers=32MB" \
           start >/dev/null; then
        echo "postgresql://omb@127.0.0.1:$port/" > "$dir/url"
        echo "pg_fixture: PostgreSQL $("$bin/postgres" --version | awk '{print $3}') on 127.0.0.1:$port, data in $data"
        exit 0
      fi
    done
    cat "$data/server.log" >&2 || true
    echo "pg_fixture: PostgreSQL did not start" >&2
    exit 1
    ;;
  stop)
    stop_cluster
    ;;
  *)
    echo "usage: pg_fixture.sh start|stop DIR" >&2
    exit 2
    ;;
esac
