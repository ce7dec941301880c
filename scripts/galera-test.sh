#!/usr/bin/env bash
# The program on a three-node MariaDB Galera cluster on loopback (not part
# of the normal test run, which stays on one server). Needs the packages
# galera-4 and mariadb-server (for the rsync state transfer).
#
#   scripts/galera-test.sh [SECONDS]     default 60; the build in $QRV_BUILD_DIR
#                                        (default ./build) must hold galera_load
#
# Starts the nodes from the project's schema (the tests' template), runs
# eight workstations 3/3/2 over them (build/tests/galera/galera_load), kills
# the second node a third of the way through and starts it again at two
# thirds, and prints the checks. The nodes and their data go at the end.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SRC="$(cd "$HERE/.." && pwd)"
BUILD="${QRV_BUILD_DIR:-$SRC/build}"
SECONDS_LOAD="${1:-60}"
[ "$SECONDS_LOAD" != --restart ] || SECONDS_LOAD=0
PROVIDER=/usr/lib/galera/libgalera_smm.so
[ -f "$PROVIDER" ] || { echo "galera-test.sh: $PROVIDER missing (apt-get install galera-4 mariadb-server)" >&2; exit 2; }
command -v wsrep_sst_rsync >/dev/null || { echo "galera-test.sh: wsrep_sst_rsync missing (apt-get install mariadb-server)" >&2; exit 2; }
[ -x "$BUILD/tests/galera/galera_load" ] || { echo "galera-test.sh: build galera_load first" >&2; exit 2; }

if [ "${1:-}" = --restart ]; then
  WORK="$2" BASE="$3"
else
  WORK="$(mktemp -d /tmp/qrv-galera.XXXXXX)"
  # Twelve ports nobody listens on (other test servers pick theirs at random).
  for _ in $(seq 1 50); do
    BASE=$((20000 + (RANDOM % 400) * 100))
    ss -ltnH 2>/dev/null | awk '{print $4}' | grep -Eq ":$((BASE / 100))[0-3][0-9]\$" || break
  done
fi
sql_port() { echo $((BASE + $1)); }
gcomm_port() { echo $((BASE + 10 + $1)); }
ist_port() { echo $((BASE + 20 + $1)); }
sst_port() { echo $((BASE + 30 + $1)); }
CLUSTER="gcomm://127.0.0.1:$(gcomm_port 1),127.0.0.1:$(gcomm_port 2),127.0.0.1:$(gcomm_port 3)"

wsrep_opts() {
  local n="$1"
  echo --wsrep-on=ON --wsrep-provider="$PROVIDER" --wsrep-cluster-name=qrv-test \
    --wsrep-cluster-address="$CLUSTER" --wsrep-node-name="no$n" --wsrep-node-address="127.0.0.1:$(gcomm_port "$n")" \
    --wsrep-provider-options="base_port=$(gcomm_port "$n");ist.recv_addr=127.0.0.1:$(ist_port "$n");gcache.size=128M" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$(sst_port "$n")" \
    --binlog-format=ROW --innodb-autoinc-lock-mode=2 --default-storage-engine=InnoDB \
    --innodb-flush-log-at-trx-commit=0 --wsrep-slave-threads=4 --max-connections=300
}

# A node killed at once comes back from its own data: its position
# recovered first, it catches up from the others' write-set cache (no full
# state transfer).
restart_node() {
  local n="$1" pos
  # shellcheck disable=SC2046
  /usr/sbin/mariadbd --no-defaults --datadir="$WORK/n$n/data" --user="$(id -un)" $(wsrep_opts "$n") \
    --wsrep-recover --log-error="$WORK/n$n/run/recover.log" >/dev/null 2>&1 || true
  pos="$(sed -n 's/.*WSREP: Recovered position: *//p' "$WORK/n$n/run/recover.log" | tail -1)"
  start_node "$n" ${pos:+--wsrep-start-position=$pos}
}

start_node() {
  local n="$1" extra="${2:-}"
  QRV_MARIADB_EXTRA="$(wsrep_opts "$n") $extra" bash "$HERE/mariadb.sh" start "$WORK/n$n/data" "$WORK/n$n/run" "$(sql_port "$n")"
}

cleanup() {
  for n in 1 2 3; do bash "$HERE/mariadb.sh" kill "$WORK/n$n/run" 2>/dev/null || true; done
  rm -rf "$WORK"
}
if [ "${1:-}" = --restart ]; then
  restart_node "$4"
  exit
fi
[ -n "${QRV_GALERA_KEEP:-}" ] || trap cleanup EXIT

bash "$HERE/mariadb.sh" template "$BUILD/db-template"
for n in 1 2 3; do
  mkdir -p "$WORK/n$n/run"
  cp -a "$BUILD/db-template/data" "$WORK/n$n/data"
done
# Started by root, the state transfer's rsync daemon writes as nobody: the
# throwaway data directories are open to it.
chmod 755 "$WORK"
chmod -R a+rwX "$WORK"/n*
echo "node 1 starts the cluster (ports $(sql_port 1), $(sql_port 2), $(sql_port 3))"
start_node 1 --wsrep-new-cluster
PASS="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)"
ME="$(id -un)"
client1() { mariadb --no-defaults --socket="$WORK/n1/run/mysqld.sock" -u "$ME" "$@"; }
for host in 127.0.0.1 localhost; do
  client1 -e "CREATE USER 'socios'@'$host' IDENTIFIED BY '$PASS';
    GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES, LOCK TABLES ON \`SOCIOS2\`.* TO 'socios'@'$host';
    GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES, LOCK TABLES ON \`COMUM\`.* TO 'socios'@'$host';
    GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES, LOCK TABLES ON \`Portal\`.* TO 'socios'@'$host';"
done
for n in 2 3; do
  echo "node $n joins"
  start_node "$n"
done
client1 -N -e "SHOW STATUS LIKE 'wsrep_cluster_size'"

"$BUILD/tests/galera/galera_load" "$SECONDS_LOAD" "$PASS" \
  "$(sql_port 1),$(sql_port 2),$(sql_port 3)" \
  "$WORK/n1/run/mysqld.sock,$WORK/n2/run/mysqld.sock,$WORK/n3/run/mysqld.sock" \
  "bash '$HERE/mariadb.sh' kill '$WORK/n2/run'" \
  "bash '$0' --restart '$WORK' $BASE 2"
