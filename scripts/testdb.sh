#!/usr/bin/env bash
# A throw-away MariaDB for the database tests.
#   scripts/testdb.sh start DIR   starts one in DIR and prints the VS_TEST_DB_* exports
#   scripts/testdb.sh stop DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/mariadb.sh"
cmd=$1 dir=$2
case "$cmd" in
  start)
    mkdir -p "$dir"
    mdb_init "$dir"
    port=$(cat "$dir/port" 2>/dev/null || free_port)
    echo "$port" >"$dir/port"
    mdb_start "$dir" "$port"
    password=$(cat "$dir/password" 2>/dev/null || random_password)
    echo "$password" >"$dir/password"; chmod 600 "$dir/password"
    mdb_app_user "$dir" vs_test "$password" '*.*'
    echo "export VS_TEST_DB_HOST=127.0.0.1 VS_TEST_DB_PORT=$port VS_TEST_DB_USER=vs_test VS_TEST_DB_PASSWORD=$password VS_TEST_DB_SOCKET=$dir/mysqld.sock"
    ;;
  stop) mdb_stop "$dir" ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
