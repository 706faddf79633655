#!/usr/bin/env bash
# Runs the slow-header benchmark of bench/README.md:
#   1. builds vendrasol and bench_lentas into $VS_BENCH_BUILD (default build-bench);
#   2. starts a private MariaDB in var/bench-lentas-db and loads the schema and the demo
#      data anew;
#   3. serves the application on it from var/bench-lentas-app with the default limits and
#      runs the driver: VS_BENCH_LENTAS connections from VS_BENCH_ENDERECOS addresses
#      (127.2.0.1 and on) that send their header a line every 5 s, while a new client asks
#      for a file every 200 ms for VS_BENCH_SEGUNDOS;
#   4. serves it again under `ulimit -n 256` (88 connections) and runs the driver with
#      VS_BENCH_LENTAS_BAIXO connections from 10 addresses;
#   5. stops the server and the database.
# Settings: VS_BENCH_LENTAS (10000), VS_BENCH_ENDERECOS (45), VS_BENCH_LENTAS_BAIXO (88),
# VS_BENCH_SEGUNDOS (30), VS_BENCH_LENTAS_DB_PORT (3321), VS_BENCH_LENTAS_HTTP_PORT (8899).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/mariadb.sh"
. "$root/bench/common/servidor.sh"
. "$root/bench/common/base_demo.sh"
build=${VS_BENCH_BUILD:-$root/build-bench}
lentas=${VS_BENCH_LENTAS:-10000}
enderecos=${VS_BENCH_ENDERECOS:-45}
lentas_baixo=${VS_BENCH_LENTAS_BAIXO:-88}
segundos=${VS_BENCH_SEGUNDOS:-30}
db_port=${VS_BENCH_LENTAS_DB_PORT:-3321}
http_port=${VS_BENCH_LENTAS_HTTP_PORT:-8899}
db="$root/var/bench-lentas-db"
app="$root/var/bench-lentas-app"
base=vendrasol_lentas

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vendrasol vendrasol-criptografa bench_lentas >/dev/null

start_demo_db "$db" "$db_port" "$base" vendrasol_lentas

serve_app "$app" "$build" "$root" "$http_port" "$base" 127.0.0.1 "$db_port" vendrasol_lentas "$senha"
echo "## Slow headers: $lentas connections from $enderecos addresses ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
"$build/bench/flood/bench_lentas" --http "127.0.0.1:$http_port" --lentas "$lentas" --enderecos "$enderecos" \
  --segundos "$segundos" || true
grep -h "connections" "$app/server.out" "$app/log/Vendrasol.log" 2>/dev/null | tail -3 || true
stop_app

VS_SERVE_NOFILE=256 serve_app "$app" "$build" "$root" "$http_port" "$base" 127.0.0.1 "$db_port" vendrasol_lentas "$senha"
echo
echo "## Slow headers under ulimit -n 256: $lentas_baixo connections from 10 addresses ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
"$build/bench/flood/bench_lentas" --http "127.0.0.1:$http_port" --lentas "$lentas_baixo" --enderecos 10 \
  --segundos "$segundos" || true
grep -h "connections at once" "$app/log/Vendrasol.log" 2>/dev/null | tail -1 || true
