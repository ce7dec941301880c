#!/usr/bin/env bash
# Installs what is missing, builds, starts a private demo MariaDB with a demo
# federation and union, prints the demo login and starts the program
# against it. The demo server lives in the user's state folder, listens on
# its own socket only, and stops when the program closes.
set -euo pipefail
SRC="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QRV_BUILD_DIR:-$SRC/build}"
STATE="${XDG_STATE_HOME:-$HOME/.local/state}/quorvane/demo"
DATA="$STATE/data"
RUN="$STATE/run"
TLS="$STATE/tls"
CONF="$STATE/quorvane.conf"
LOGIN="$STATE/login.txt"
ME="$(id -un)"

bash "$SRC/scripts/install-deps.sh"
cmake -S "$SRC" -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target quorvane

secret() { head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c "${1:-20}"; }
client() { mariadb --no-defaults --socket="$RUN/mysqld.sock" -u "$ME" "$@"; }

mkdir -p "$STATE"
chmod 700 "$STATE"
fresh=0
# The demo database is made anew whenever the schema or the demo data
# changed since it was made.
schema_sum="$(cat "$SRC"/db/[0-9][0-9]-*.sql "$SRC"/db/demo/*.sql | sha256sum | cut -d' ' -f1)"
if [ ! -f "$DATA/.demo-ready" ] || [ "$(cat "$DATA/.demo-ready")" != "$schema_sum" ]; then
  [ -f "$DATA/.demo-ready" ] && echo "The schema changed: the demo database is made anew." >&2
  bash "$SRC/scripts/mariadb.sh" stop "$RUN" || true
  rm -rf "$DATA" "$RUN"
  bash "$SRC/scripts/mariadb.sh" init "$DATA"
  fresh=1
fi
# A server left behind by an interrupted demo is stopped first.
bash "$SRC/scripts/mariadb.sh" stop "$RUN"
# The server holds a certificate of its own CA, so a workstation that
# reaches it over TCP gets an encrypted link it can verify.
[ -f "$TLS/server.pem" ] || bash "$SRC/scripts/mariadb.sh" cert "$TLS"
bash "$SRC/scripts/mariadb.sh" start "$DATA" "$RUN" none "$TLS"
# The attachment portal's stand-in, on loopback, with a certificate made
# for this run.
PORTAL="$STATE/portal"
mkdir -p "$PORTAL"
rm -f "$PORTAL/port"
python3 "$SRC/scripts/portal.py" "$PORTAL" &
portal_pid=$!
trap 'kill "$portal_pid" 2>/dev/null; bash "$SRC/scripts/mariadb.sh" stop "$RUN"' EXIT
for _ in $(seq 200); do [ -f "$PORTAL/port" ] && break; sleep 0.1; done

if [ "$fresh" = 1 ]; then
  db_password="$(secret 24)"; key="$(secret 24)"; access="$(secret 10)"
  card_key="$(secret 32)"; master_password="$(secret 10)"
  bash "$SRC/scripts/mariadb.sh" load "$RUN" "$SRC"/db/[0-9][0-9]-*.sql
  # Secrets go through standard input, never the command line.
  client <<SQL
CREATE USER 'socios'@'localhost' IDENTIFIED BY '$db_password';
GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES, LOCK TABLES ON SOCIOS2.* TO 'socios'@'localhost';
GRANT SELECT, INSERT, UPDATE, DELETE ON COMUM.* TO 'socios'@'localhost';
GRANT SELECT, INSERT, UPDATE, DELETE ON Portal.* TO 'socios'@'localhost';
SQL
  { printf "SET @demo_key='%s', @demo_password='%s';\n" "$key" "$master_password"; cat "$SRC/db/demo/demo-union.sql"; } | client
  umask 077
  cat >"$CONF" <<CONF
[database]
defaultServer=localhost
user=socios
password=$db_password
socket=$RUN/mysqld.sock
tls=false
tlsCa=$TLS/ca.pem

[security]
passwordKey=$key
accessCode=$access
cardCheckKey=$card_key

[federation]
siteHost=localhost
portalHost=localhost
cardCheckHost=localhost
webSystemHost=localhost
webSystemName=Sistema Web da Federação
state=TV
confederationName=Confederação Nacional dos Trabalhadores Rurais
CONF
  printf 'Sindicato: STR de São Bento do Vale (0042)\nUsuário: master\nSenha: %s\n' "$master_password" >"$LOGIN"
  echo "$schema_sum" >"$DATA/.demo-ready"
fi

# This run's portal port and certificate.
sed -i -e '/^portalCa=/d' \
  -e "s|^portalHost=.*|portalHost=127.0.0.1:$(cat "$PORTAL/port")\nportalCa=$PORTAL/ca.pem|" "$CONF"

echo "----------------------------------------------------------------"
echo " Quorvane demo login"
sed 's/^/  /' "$LOGIN"
echo "----------------------------------------------------------------"

export QRV_CONFIG="$CONF"
program=("$BUILD/app/quorvane")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No graphical display: the program runs on a virtual X display." >&2
  program=(xvfb-run -a -s "-screen 0 1280x800x24" "${program[@]}")
fi
# The program runs until its window closes; a signal to this script ends it
# too, and the demo server stops either way.
"${program[@]}" &
child=$!
trap 'kill "$child" 2>/dev/null; wait "$child"; exit 130' INT TERM
wait "$child"
