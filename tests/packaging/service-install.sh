#!/usr/bin/env bash
# Installs the ombravela-service package into this machine's real system and checks it as an
# operator would meet it: the unit starts, /health answers, the demo seeded with the packaged
# ombravela-admin answers "ComprobarCodigoReserva" for DEMO1, stopping drains and exits 0, and
# removing the package keeps the database. Then everything it made is taken away again.
#
#   tests/packaging/service-install.sh PATH/ombravela-service_*.deb
#
# Needs root. Where systemd is not PID 1 (containers), the unit's own ExecStart line is run as
# the unit's user with its environment file, and the output says so. It skips (exit 0, saying
# why) on a machine it must not touch: not root, or Ombravela already installed or configured.
set -euo pipefail

deb=${1:?usage: service-install.sh PATH/ombravela-service_*.deb}
name=ombravela-service
unit=$name.service
say() { echo "package-test: $*"; }
fail() { echo "package-test: FAILED: $*" >&2; exit 1; }
skip() { echo "package-test: skipped: $*"; exit 0; }

[[ -f "$deb" ]] || fail "no package at $deb"
[[ $(id -u) -eq 0 ]] || skip "installing into the system needs root"
command -v dpkg >/dev/null || skip "not a Debian system (no dpkg)"
command -v curl >/dev/null || fail "curl is missing (scripts/setup installs it)"
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'installed\|config-files'; then
  skip "$name is already on this machine; not touching it"
fi
for path in /etc/ombravela /var/lib/ombravela; do
  if [[ -e "$path" ]]; then skip "$path exists on this machine; not touching it"; fi
done
if getent passwd ombravela >/dev/null; then skip "the user ombravela exists on this machine; not touching it"; fi
if getent group ombravela >/dev/null; then skip "the group ombravela exists on this machine; not touching it"; fi

with_systemd=0
if [[ -d /run/systemd/system && "$(ps -p 1 -o comm= 2>/dev/null)" == systemd ]]; then with_systemd=1; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/omb-package-XXXXXX")
chmod 755 "$work"
service_pid=""
installed=0
cleanup() {
  local status=$?
  set +e
  if [[ -n "$service_pid" ]] && kill -0 "$service_pid" 2>/dev/null; then
    kill -TERM "$service_pid"
    wait "$service_pid" 2>/dev/null
  fi
  if (( installed )); then
    (( with_systemd )) && systemctl stop "$unit" >/dev/null 2>&1
    dpkg --purge "$name" >/dev/null 2>&1
    rm -rf /etc/ombravela /var/lib/ombravela
    rm -f "/etc/systemd/system/multi-user.target.wants/$unit"
    getent passwd ombravela >/dev/null && userdel ombravela
    getent group ombravela >/dev/null && groupdel ombravela
    (( with_systemd )) && systemctl daemon-reload
    (( with_systemd )) && systemctl reset-failed "$unit" >/dev/null 2>&1
    say "removed the package, its settings, its database, its user and group"
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits up to ten seconds for a condition.
wait_for() {
  local _
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

say "installing $(basename "$deb")"
installed=1
dpkg -i "$deb" 2>&1 | sed 's/^/package-test:   /' || fail "dpkg -i failed"
dpkg-query -W -f='${Status}' "$name" | grep -q 'install ok installed' || fail "$name is not configured"

unit_file=$(dpkg -L "$name" | grep "/systemd/system/$unit\$" | head -1)
conf=/etc/ombravela/service.conf
[[ -f "$unit_file" ]] || fail "the package has no $unit"
[[ -f "$conf" ]] || fail "the package has no $conf"
[[ "$(stat -c '%U:%G %a' "$conf")" == "root:ombravela 640" ]] || fail "$conf is $(stat -c '%U:%G %a' "$conf"), not root:ombravela 640"
[[ "$(stat -c '%U:%G' /var/lib/ombravela)" == "ombravela:ombravela" ]] || fail "/var/lib/ombravela does not belong to ombravela"
[[ "$(getent passwd ombravela | cut -d: -f7)" == */nologin ]] || fail "the user ombravela can log in"

if command -v systemd-analyze >/dev/null; then
  verify=$(systemd-analyze verify "$unit_file" 2>&1) || { echo "$verify" >&2; fail "systemd-analyze verify refuses $unit"; }
  [[ -z "$verify" ]] || { echo "$verify" >&2; fail "systemd-analyze verify warns about $unit"; }
fi

# The unit's settings: its user, folder, environment file and command line.
unit_setting() { sed -n "s/^$1=//p" "$unit_file" | tail -1; }
user=$(unit_setting User)
group=$(unit_setting Group)
directory=$(unit_setting WorkingDirectory)
env_file=$(unit_setting EnvironmentFile)
exec_start=$(unit_setting ExecStart)
[[ "$env_file" == "$conf" ]] || fail "the unit reads $env_file, not $conf"
plain='^/[^$ ]+( [^$]*)?$'
[[ "$exec_start" =~ $plain ]] || fail "ExecStart is not a plain command line: $exec_start"
db=$(sed -n 's/^OMB_DB=//p' "$conf" | tail -1)
[[ "$db" == sqlite:* ]] || fail "the packaged settings do not name the embedded database: $db"
db_file=${db#sqlite:}
[[ -s "$db_file" ]] || fail "postinst did not migrate the database into $db_file"
as_service() { (cd "$directory" && setpriv --reuid="$user" --regid="$group" --init-groups -- "$@"); }
as_service env OMB_DB="$db" /usr/bin/ombravela-admin status | grep -q '^schema version' || fail "ombravela-admin status does not read the migrated database"

# A free loopback port in the settings, as an operator would edit them.
port=""
for _ in $(seq 50); do
  candidate=$(( 20000 + RANDOM % 40000 ))
  listening "$candidate" || { port=$candidate; break; }
done
[[ -n "$port" ]] || fail "no free loopback port"
sed -i "s/^OMB_LISTEN=.*/OMB_LISTEN=127.0.0.1:$port/" "$conf"
url="http://127.0.0.1:$port"

started_at=$(date +%s)
if (( with_systemd )); then
  say "systemd is PID 1: starting $unit with systemctl"
  systemctl restart "$unit"
else
  say "systemd is not running here (PID 1 is $(ps -p 1 -o comm= 2>/dev/null || echo unknown)):" \
      "running the unit's ExecStart as user $user with $env_file ourselves"
  environment=(PATH=/usr/sbin:/usr/bin:/sbin:/bin)
  while IFS= read -r line; do
    [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
    [[ "$line" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]] || fail "$env_file has a line systemd would not read: $line"
    environment+=("$line")
  done < "$env_file"
  read -ra command_line <<< "$exec_start"
  (cd "$directory" && exec env -i "${environment[@]}" setpriv --reuid="$user" --regid="$group" --init-groups -- \
     "${command_line[@]}") >"$work/service.log" 2>&1 &
  service_pid=$!
fi

health() { [[ "$(curl -s -o /dev/null -w '%{http_code}' "$url/health")" == 200 ]]; }
if ! wait_for health; then
  (( with_systemd )) && journalctl -u "$unit" --since "@$started_at" --no-pager -o cat | tail -20 >&2
  (( with_systemd )) || tail -20 "$work/service.log" >&2
  fail "/health does not answer at $url/health"
fi
say "/health answers at $url/health"

say "seeding the demo with the packaged seed"
as_service env OMB_DB="$db" /usr/bin/ombravela-admin seed /usr/share/ombravela/demo/seed.json \
  --set "PACKAGE_BASE_URL=$url/packages" --set "PROBE_URL=$url/health" | sed 's/^/package-test:   /' ||
  fail "ombravela-admin seed failed"
reply=$(curl -sS --data "functionName=ComprobarCodigoReserva&IdReserva=DEMO1" "$url/")
[[ "$reply" == *'"id":'* ]] || fail "ComprobarCodigoReserva for DEMO1 answered: ${reply:0:200}"
say "ComprobarCodigoReserva answers for DEMO1"

say "stopping"
if (( with_systemd )); then
  systemctl stop "$unit"
  result=$(systemctl show -p Result --value "$unit")
  code=$(systemctl show -p ExecMainStatus --value "$unit")
  [[ "$result" == success && "$code" == 0 ]] || fail "systemctl stop: result $result, exit status $code"
  log_lines() { journalctl -u "$unit" --since "@$started_at" --no-pager -o cat; }
else
  kill -TERM "$service_pid"
  code=0
  wait "$service_pid" || code=$?
  service_pid=""
  (( code == 0 )) || fail "the service exited with $code after SIGTERM"
  log_lines() { cat "$work/service.log"; }
fi
drained() { log_lines | grep -q 'draining: no new connections' && log_lines | grep -q 'stopped'; }
wait_for drained || { log_lines | tail -10 >&2; fail "the service did not log its drain"; }
if health; then fail "something still answers at $url after stopping"; fi
say "stopped: drained and exited 0"

say "installing it again, as an upgrade does"
(( with_systemd )) && systemctl stop "$unit"
upgrade=$(dpkg -i "$deb" 2>&1) || { echo "$upgrade" >&2; fail "installing over the installed package failed"; }
[[ "$upgrade" == *"schema version "*" (0 migrations applied)"* ]] || { echo "$upgrade" >&2; fail "postinst did not check the migrations again"; }
grep -q "^OMB_LISTEN=127.0.0.1:$port\$" "$conf" || fail "the upgrade did not keep the edited settings"
(( with_systemd )) && systemctl stop "$unit"
sqlite3 "file:$db_file?mode=ro" "SELECT COUNT(*) FROM bookings" | grep -qv '^0$' || fail "the upgrade lost the bookings"
say "the upgrade kept the settings and the data, and migrated nothing more"

say "removing the package"
dpkg --remove "$name" 2>&1 | sed 's/^/package-test:   /' || fail "dpkg --remove failed"
[[ ! -e /usr/bin/ombravela-service ]] || fail "removal left /usr/bin/ombravela-service"
[[ -s "$db_file" ]] || fail "removal took the database $db_file"
bookings=$(sqlite3 "file:$db_file?mode=ro" "SELECT COUNT(*) FROM bookings")
(( bookings > 0 )) || fail "the database kept after removal has no bookings"
say "removal kept the database ($bookings bookings in $db_file)"
say "passed"
