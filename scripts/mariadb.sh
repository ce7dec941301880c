#!/usr/bin/env bash
# A private MariaDB server for the tests and the demo. It lives in a data
# directory of its own, listens on a socket and on loopback only, and never
# touches the system-wide server.
#
#   mariadb.sh template DIR          build (or reuse) DIR/data: a stopped server
#                                    holding the schema, for tests to copy
#   mariadb.sh start DATADIR RUNDIR PORT [TLSDIR]
#                                    start a server on DATADIR; socket, pid and
#                                    log go to RUNDIR; listens on 127.0.0.1:PORT
#                                    (PORT "none": the socket only); with TLSDIR
#                                    (made by "cert") it offers TLS
#   mariadb.sh stop RUNDIR           stop the server started with RUNDIR
#   mariadb.sh kill RUNDIR           end it at once (throwaway test data)
#   mariadb.sh cert TLSDIR           a fresh CA (ca.pem) and a server
#                                    certificate for 127.0.0.1 and localhost
#   mariadb.sh load RUNDIR FILE...   run SQL files as the administrator
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SRC="$(cd "$HERE/.." && pwd)"
ME="$(id -un)"

schema_files() { ls "$SRC"/db/[0-9][0-9]-*.sql | sort; }

server_opts() {
  local datadir="$1" rundir="$2" port="$3" tlsdir="${4:-}"
  echo --no-defaults --datadir="$datadir" --socket="$rundir/mysqld.sock" \
    --pid-file="$rundir/mysqld.pid" --log-error="$rundir/error.log" --tmpdir="$rundir/tmp" \
    $(if [ "$port" = none ]; then echo --skip-networking; else echo --port="$port" --bind-address=127.0.0.1; fi) --user="$ME" \
    --character-set-server=latin1 --collation-server=latin1_swedish_ci \
    --innodb-buffer-pool-size=32M --innodb-log-file-size=16M \
    --max-connections=200 --skip-log-bin --lower-case-table-names=0 \
    --log-bin-trust-function-creators=1 \
    $(if [ -n "$tlsdir" ]; then echo --ssl-ca="$tlsdir/ca.pem" --ssl-cert="$tlsdir/server.pem" --ssl-key="$tlsdir/server-key.pem"; fi) \
    --sql-mode=STRICT_TRANS_TABLES,STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION \
    ${QRV_MARIADB_EXTRA:-}
}

client() { local rundir="$1"; shift; mariadb --no-defaults --socket="$rundir/mysqld.sock" -u "$ME" "$@"; }

cmd_start() {
  local datadir="$1" rundir="$2" port="$3" tlsdir="${4:-}"
  # Internal temporary tables go to the server's own folder: servers of
  # other sandboxes may share /tmp and the process ids in those files' names.
  mkdir -p "$rundir/tmp"
  if [ -f "$rundir/mysqld.pid" ] && kill -0 "$(cat "$rundir/mysqld.pid")" 2>/dev/null; then
    echo "mariadb.sh: a server is already running for $rundir" >&2
    return 1
  fi
  # shellcheck disable=SC2046
  setsid /usr/sbin/mariadbd $(server_opts "$datadir" "$rundir" "$port" "$tlsdir") </dev/null >>"$rundir/stdout.log" 2>&1 &
  for _ in $(seq 1 300); do
    if mariadb-admin --no-defaults --socket="$rundir/mysqld.sock" -u "$ME" ping >/dev/null 2>&1; then
      # A test program names itself the owner: should it die without
      # stopping its server, the server stops too.
      if [ -n "${QRV_OWNER_PID:-}" ]; then
        setsid bash -c 'while kill -0 "$0" 2>/dev/null && [ -f "$1" ]; do sleep 1; done
                        [ -f "$1" ] && kill "$(cat "$1")" 2>/dev/null; exit 0' \
          "$QRV_OWNER_PID" "$rundir/mysqld.pid" </dev/null >/dev/null 2>&1 &
      fi
      return 0
    fi
    sleep 0.1
  done
  echo "mariadb.sh: server did not start; see $rundir/error.log" >&2
  tail -20 "$rundir/error.log" >&2 || true
  return 1
}

cmd_stop() {
  local rundir="$1" pid
  [ -f "$rundir/mysqld.pid" ] || return 0
  pid="$(cat "$rundir/mysqld.pid")"
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$rundir/mysqld.pid"; return 0; }
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$rundir/mysqld.pid"
}

cmd_kill() {
  local rundir="$1" pid
  [ -f "$rundir/mysqld.pid" ] || return 0
  pid="$(cat "$rundir/mysqld.pid")"
  kill -9 "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  rm -f "$rundir/mysqld.pid"
}

cmd_cert() {
  local dir="$1"
  mkdir -p "$dir"
  chmod 700 "$dir"
  (
    cd "$dir"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
      -subj "/CN=Quorvane private CA" -keyout ca-key.pem -out ca.pem 2>/dev/null
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
      -subj "/CN=localhost" -keyout server-key.pem -out server.csr 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' >server.ext
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 3650 \
      -extfile server.ext -out server.pem 2>/dev/null
    rm -f server.csr server.ext ca.srl
    chmod 600 ./*-key.pem
  )
}

cmd_load() {
  local rundir="$1"; shift
  for f in "$@"; do client "$rundir" --default-character-set=latin1 <"$f"; done
}

cmd_init() {
  local datadir="$1"
  mkdir -p "$datadir"
  # A private temporary folder: a server starting up deletes every leftover
  # temporary table it finds in its tmpdir, those of the servers running
  # beside it included, if they shared one.
  local tmp
  tmp="$(mktemp -d)"
  mariadb-install-db --no-defaults --datadir="$datadir" --tmpdir="$tmp" --user="$ME" \
    --auth-root-authentication-method=socket --skip-test-db >"$datadir/../install.log" 2>&1 \
    || { rm -rf "$tmp"; echo "mariadb.sh: could not make the data folder; see $datadir/../install.log" >&2; return 1; }
  rm -rf "$tmp"
}

cmd_template() {
  local dir="$1"
  mkdir -p "$dir"
  exec 9>"$dir/.lock"
  flock 9
  local want
  want="$(cat $(schema_files) "$HERE/mariadb.sh" | sha256sum | cut -d' ' -f1)"
  if [ -f "$dir/data/.schema-hash" ] && [ "$(cat "$dir/data/.schema-hash")" = "$want" ]; then
    return 0
  fi
  rm -rf "$dir/data" "$dir/run"
  cmd_init "$dir/data"
  cmd_start "$dir/data" "$dir/run" none
  trap 'cmd_stop "$dir/run"' EXIT
  # shellcheck disable=SC2046
  cmd_load "$dir/run" $(schema_files)
  cmd_stop "$dir/run"
  trap - EXIT
  echo "$want" >"$dir/data/.schema-hash"
}

case "${1:-}" in
  template) cmd_template "$2" ;;
  init) cmd_init "$2" ;;
  start) cmd_start "$2" "$3" "$4" "${5:-}" ;;
  stop) cmd_stop "$2" ;;
  kill) cmd_kill "$2" ;;
  cert) cmd_cert "$2" ;;
  load) shift; cmd_load "$@" ;;
  *) sed -n '2,19p' "$0" >&2; exit 2 ;;
esac
