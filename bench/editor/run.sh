#!/usr/bin/env bash
# Runs the NCM editor benchmark of bench/README.md on the private bench instance of the
# lists (bench/lists/base.sh: var/bench-db, built on first start):
#   1. builds vendrasol and bench_editor into $VS_BENCH_BUILD (default build-bench);
#   2. serves the application on that base from var/bench-editor-app;
#   3. opens the editor for the NCM with the most rules and for a typical one, 16
#      sessions at once, beside the floor of the open's statements over Connector/C,
#      then the same with one session.
# Settings: VS_BENCH_SESSOES (16), VS_BENCH_SEGUNDOS (10), VS_BENCH_HTTP_PORT (8897).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/common/servidor.sh"
build=${VS_BENCH_BUILD:-$root/build-bench}
sessoes=${VS_BENCH_SESSOES:-16}
segundos=${VS_BENCH_SEGUNDOS:-10}
http_port=${VS_BENCH_HTTP_PORT:-8897}
app="$root/var/bench-editor-app"

"$root/bench/lists/base.sh" start
eval "$("$root/bench/lists/base.sh" env)"

[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vendrasol vendrasol-criptografa bench_editor >/dev/null

server=
trap stop_app EXIT
serve_app "$app" "$build" "$root" "$http_port" "$VS_BENCH_DB_NAME" "$VS_BENCH_DB_HOST" "$VS_BENCH_DB_PORT" \
  "$VS_BENCH_DB_USER" "$VS_BENCH_DB_PASSWORD"

bench="$build/bench/editor/bench_editor"
for n in "$sessoes" 1; do
  echo "## The editor opened, $n session(s), $segundos s each ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
  "$bench" --http "127.0.0.1:$http_port" --pid "$server" --sessoes "$n" --segundos "$segundos"
  echo "(load after: $(cut -d' ' -f1-3 /proc/loadavg))"
done
