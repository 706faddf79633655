#!/usr/bin/env bash
# The private MariaDB instance of the list benchmarks, in var/bench-db (apart from the
# development instance var/db and from the test instances), with a larger buffer pool.
#   bench/lists/base.sh start    starts it; builds the database vendrasol_bench on first start
#   bench/lists/base.sh rebuild  builds the database anew
#   bench/lists/base.sh stop
#   bench/lists/base.sh env      prints the VS_BENCH_DB_* exports for the benchmark
# Settings: VS_BENCH_DB_PORT (default 3317), VS_DB_BUFFER_POOL (default here 3G).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/mariadb.sh"

dir="$root/var/bench-db"
port=${VS_BENCH_DB_PORT:-3317}
base=vendrasol_bench
export VS_DB_BUFFER_POOL=${VS_DB_BUFFER_POOL:-3G}

constroi() {
  echo "Building the database $base (schema, demo users and menus, generated lists)" >&2
  local inicio=$SECONDS
  mdb_root "$dir" -e "DROP DATABASE IF EXISTS $base; CREATE DATABASE $base CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
  mdb_root "$dir" "$base" <"$root/sql/schema.sql"
  mdb_root "$dir" "$base" <"$root/sql/municipios.sql"
  mdb_root "$dir" "$base" <"$root/sql/demo.sql"
  mdb_root "$dir" "$base" <"$root/bench/lists/gera_base.sql" >/dev/null
  mdb_root "$dir" "$base" -e "SELECT (SELECT COUNT(*) FROM NCM) AS NCMS,
      (SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI) AS REGRAS_ICMSIPI,
      (SELECT COUNT(DISTINCT TIC_UF) FROM NCM_TRIBUTACAO_ICMSIPI) AS UFS,
      (SELECT COUNT(*) FROM ASSINANTES) AS ASSINANTES,
      (SELECT COUNT(*) FROM MUNICIPIOS) AS MUNICIPIOS" >&2
  echo "Built in $((SECONDS - inicio)) s" >&2
}

inicia() {
  mkdir -p "$dir"
  mdb_init "$dir"
  mdb_start "$dir" "$port"
  [ -f "$dir/app-password" ] || (umask 077; random_password >"$dir/app-password")
  mdb_app_user "$dir" vs_bench "$(cat "$dir/app-password")" "$base.*"
}

case "${1:-}" in
  start)
    inicia
    mdb_root "$dir" -e "USE $base" 2>/dev/null || constroi
    ;;
  rebuild) inicia; constroi ;;
  stop) mdb_stop "$dir" ;;
  env)
    echo "export VS_BENCH_DB_HOST=127.0.0.1 VS_BENCH_DB_PORT=$port VS_BENCH_DB_USER=vs_bench" \
         "VS_BENCH_DB_PASSWORD=$(cat "$dir/app-password") VS_BENCH_DB_NAME=$base"
    ;;
  *) echo "usage: $0 start|rebuild|stop|env" >&2; exit 2 ;;
esac
