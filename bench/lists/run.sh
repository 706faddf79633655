#!/usr/bin/env bash
# Runs the list benchmark of bench/README.md on the private bench instance:
#   1. starts var/bench-db (building the large base on first start, bench/lists/base.sh);
#   2. builds vendrasol and bench_listas into $VS_BENCH_BUILD (default build-bench);
#   3. serves the application on that base from var/bench-app and measures the callbacks
#      over HTTP beside the same statements over Connector/C, 16 sessions each;
#   4. measures the two statements of the state filter with three rule-table indexes
#      (primary key only; (TIC_UF, NCM_CODIGO); (NCM_CODIGO, TIC_UF)) and puts the
#      schema's index back.
# Settings: VS_BENCH_SESSOES (16), VS_BENCH_SEGUNDOS (10), VS_BENCH_HTTP_PORT (8898).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/mariadb.sh"
. "$root/bench/common/servidor.sh"
build=${VS_BENCH_BUILD:-$root/build-bench}
sessoes=${VS_BENCH_SESSOES:-16}
segundos=${VS_BENCH_SEGUNDOS:-10}
http_port=${VS_BENCH_HTTP_PORT:-8898}
app="$root/var/bench-app"
db="$root/var/bench-db"

"$root/bench/lists/base.sh" start
eval "$("$root/bench/lists/base.sh" env)"

[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vendrasol vendrasol-criptografa bench_listas >/dev/null

server=
trap stop_app EXIT
serve_app "$app" "$build" "$root" "$http_port" "$VS_BENCH_DB_NAME" "$VS_BENCH_DB_HOST" "$VS_BENCH_DB_PORT" \
  "$VS_BENCH_DB_USER" "$VS_BENCH_DB_PASSWORD"

bench="$build/bench/lists/bench_listas"
echo "## Callbacks and direct statements, $sessoes sessions, $segundos s each ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
"$bench" --http "127.0.0.1:$http_port" --pid-servidor "$server" --sessoes "$sessoes" --segundos "$segundos"

indice() { mdb_root "$db" "$VS_BENCH_DB_NAME" -e "$1"; }
echo
echo "## The state filter's statements by rule-table index, $sessoes sessions"
indice "ALTER TABLE NCM_TRIBUTACAO_ICMSIPI DROP INDEX IX_TRIBUTACAO_ICMSIPI_UF"
echo "### primary key only"
"$bench" --so-direto --cenario "UF MG" --sessoes "$sessoes" --segundos "$segundos"
indice "ALTER TABLE NCM_TRIBUTACAO_ICMSIPI ADD INDEX IX_TRIBUTACAO_ICMSIPI_NCM_UF (NCM_CODIGO, TIC_UF)"
echo "### (NCM_CODIGO, TIC_UF)"
"$bench" --so-direto --cenario "UF MG" --sessoes "$sessoes" --segundos "$segundos"
indice "ALTER TABLE NCM_TRIBUTACAO_ICMSIPI DROP INDEX IX_TRIBUTACAO_ICMSIPI_NCM_UF,
        ADD INDEX IX_TRIBUTACAO_ICMSIPI_UF (TIC_UF, NCM_CODIGO)"
echo "### (TIC_UF, NCM_CODIGO), the schema's"
"$bench" --so-direto --cenario "UF MG" --sessoes "$sessoes" --segundos "$segundos"
