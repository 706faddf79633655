#!/usr/bin/env bash
# Runs the session flood benchmark of bench/README.md:  bench/flood/run.sh [RUN...]
# with RUN among sessoes (step 3), cheio (step 4) and entradas (step 5); all by default.
#   1. builds vendrasol and bench_flood into $VS_BENCH_BUILD (default build-bench);
#   2. starts a private MariaDB in var/bench-flood-db and loads the schema and the demo
#      data anew;
#   3. serves the application on it from var/bench-flood-app, with room for the flood
#      (max_sessoes 300000) and no per-address limit (the flood comes from one address,
#      as many addresses' floods would), and runs the driver;
#   4. serves it again with the default limits and max_sessoes VS_BENCH_LIMITE, and runs
#      the full-store flood from VS_BENCH_ENDERECOS client addresses (127.1.0.1 and on)
#      while a new visitor signs in;
#   5. serves it again with the default settings and runs the sign-in flood: the users'
#      passwords stored as argon2id hashes, VS_BENCH_ADIVINHOS guessers from addresses of
#      their own, then from a new address every guess, VS_BENCH_ENTRADAS_SEGUNDOS each,
#      while a real user signs in;
#   6. stops the server and the database.
# Settings: VS_BENCH_SESSOES (100000), VS_BENCH_DESENHADAS (10000), VS_BENCH_CONEXOES (8),
# VS_BENCH_SEGUNDOS (5), VS_BENCH_ENDERECOS (100), VS_BENCH_LIMITE (10000),
# VS_BENCH_CHEIO_SEGUNDOS (20), VS_BENCH_ADIVINHOS (32), VS_BENCH_ENTRADAS_SEGUNDOS (20),
# VS_BENCH_FLOOD_DB_PORT (3319), VS_BENCH_FLOOD_HTTP_PORT (8897).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/mariadb.sh"
. "$root/bench/common/servidor.sh"
. "$root/bench/common/base_demo.sh"
build=${VS_BENCH_BUILD:-$root/build-bench}
sessoes=${VS_BENCH_SESSOES:-100000}
desenhadas=${VS_BENCH_DESENHADAS:-10000}
conexoes=${VS_BENCH_CONEXOES:-8}
segundos=${VS_BENCH_SEGUNDOS:-5}
enderecos=${VS_BENCH_ENDERECOS:-100}
limite=${VS_BENCH_LIMITE:-10000}
segundos_cheio=${VS_BENCH_CHEIO_SEGUNDOS:-20}
adivinhos=${VS_BENCH_ADIVINHOS:-32}
segundos_entradas=${VS_BENCH_ENTRADAS_SEGUNDOS:-20}
db_port=${VS_BENCH_FLOOD_DB_PORT:-3319}
http_port=${VS_BENCH_FLOOD_HTTP_PORT:-8897}
db="$root/var/bench-flood-db"
app="$root/var/bench-flood-app"
base=vendrasol_flood
runs=" ${*:-sessoes cheio entradas} "
run() { [[ $runs == *" $1 "* ]]; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vendrasol vendrasol-criptografa bench_flood >/dev/null

start_demo_db "$db" "$db_port" "$base" vendrasol_flood

if run sessoes; then
  serve_app "$app" "$build" "$root" "$http_port" "$base" 127.0.0.1 "$db_port" vendrasol_flood "$senha" \
    "max_sessoes=300000
sessoes_por_minuto=0"

  echo "## Session flood: $sessoes anonymous sessions, $desenhadas drawn, $conexoes connections ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
  "$build/bench/flood/bench_flood" --http "127.0.0.1:$http_port" --pid "$server" \
    --db "127.0.0.1:$db_port:vendrasol_flood:$senha" --sessoes "$sessoes" --desenhadas "$desenhadas" \
    --conexoes "$conexoes" --segundos "$segundos"
  stop_app
fi

if run cheio; then
  serve_app "$app" "$build" "$root" "$http_port" "$base" 127.0.0.1 "$db_port" vendrasol_flood "$senha" \
    "max_sessoes=$limite"

  echo
  echo "## Full store: $limite sessions filled from $enderecos addresses while a new visitor signs in ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
  "$build/bench/flood/bench_flood" --http "127.0.0.1:$http_port" --pid "$server" \
    --db "127.0.0.1:$db_port:vendrasol_flood:$senha" --enderecos "$enderecos" --limite "$limite" \
    --segundos "$segundos_cheio"
  stop_app
fi

if run entradas; then
  serve_app "$app" "$build" "$root" "$http_port" "$base" 127.0.0.1 "$db_port" vendrasol_flood "$senha"

  echo
  echo "## Sign-in flood: $adivinhos guessers while a real user signs in ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
  "$build/bench/flood/bench_flood" --http "127.0.0.1:$http_port" --pid "$server" \
    --db "127.0.0.1:$db_port:vendrasol_flood:$senha" --base "$base" --adivinhos "$adivinhos" \
    --segundos "$segundos_entradas"
  stop_app
fi
