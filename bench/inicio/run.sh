#!/usr/bin/env bash
# Runs the administrator start page benchmark of bench/README.md:
#   1. builds vendrasol and bench_inicio into $VS_BENCH_BUILD (default build-bench);
#   2. starts a private MariaDB in var/bench-inicio-db and loads the schema and the demo
#      data anew (the demo's log and notifications are dated from the load);
#   3. serves the application on it from var/bench-inicio-app and measures the page at
#      $VS_BENCH_SESSOES signed-in administrator sessions;
#   4. stops the server and the database.
# Settings: VS_BENCH_SESSOES (32), VS_BENCH_SEGUNDOS (10), VS_BENCH_INICIO_DB_PORT (3318),
# VS_BENCH_INICIO_HTTP_PORT (8899).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/mariadb.sh"
. "$root/bench/common/servidor.sh"
. "$root/bench/common/base_demo.sh"
build=${VS_BENCH_BUILD:-$root/build-bench}
sessoes=${VS_BENCH_SESSOES:-32}
segundos=${VS_BENCH_SEGUNDOS:-10}
db_port=${VS_BENCH_INICIO_DB_PORT:-3318}
http_port=${VS_BENCH_INICIO_HTTP_PORT:-8899}
db="$root/var/bench-inicio-db"
app="$root/var/bench-inicio-app"
base=vendrasol_inicio

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vendrasol vendrasol-criptografa bench_inicio >/dev/null

start_demo_db "$db" "$db_port" "$base" vendrasol_bench

serve_app "$app" "$build" "$root" "$http_port" "$base" 127.0.0.1 "$db_port" vendrasol_bench "$senha"

echo "## Administrator start page, $sessoes sessions, $segundos s each ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
"$build/bench/inicio/bench_inicio" --http "127.0.0.1:$http_port" --sessoes "$sessoes" --segundos "$segundos"
