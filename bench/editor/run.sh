#!/usr/bin/env bash
# Runs the NCM editor benchmark of bench/README.md on the private bench instance of the
# lists (bench/lists/base.sh: var/bench-db, built on first start):
#   1. builds vendrasol and bench_editor into $VS_BENCH_BUILD (default build-bench);
#   2. serves the application on that base from var/bench-editor-app;
#   3. opens the editor for the NCM with the most rules and for a typical one, 16
#      sessions at once, beside the floor of the open's statements over Connector/C,
#      then the same with one session; then tells the server's peak resident memory.
# Settings: VS_BENCH_SESSOES (16), VS_BENCH_SEGUNDOS (10), VS_BENCH_HTTP_PORT (8897).
#   VS_BENCH_ANTES: the build folder of another version (configured; its vendrasol is
#     built here): the runs then take turns between its server ("before") and this
#     one's ("after"), VS_BENCH_RODADAS rounds (2), the order reversed every other round.
#   VS_BENCH_RAJADA: seconds of a burst instead (bench_editor --rajada): the server's
#     resident memory while the sessions open the NCM with the most rules one open after
#     another, and through VS_BENCH_OCIOSO (150) quiet seconds after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/common/servidor.sh"
build=${VS_BENCH_BUILD:-$root/build-bench}
sessoes=${VS_BENCH_SESSOES:-16}
segundos=${VS_BENCH_SEGUNDOS:-10}
http_port=${VS_BENCH_HTTP_PORT:-8897}
rajada=${VS_BENCH_RAJADA:-0}
ocioso=${VS_BENCH_OCIOSO:-150}
app="$root/var/bench-editor-app"

"$root/bench/lists/base.sh" start
eval "$("$root/bench/lists/base.sh" env)"

[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vendrasol vendrasol-criptografa bench_editor >/dev/null
versoes=("$build")
nomes=("")
rodadas=1
if [ -n "${VS_BENCH_ANTES:-}" ]; then
  cmake --build "$VS_BENCH_ANTES" --target vendrasol vendrasol-criptografa >/dev/null
  versoes=("$VS_BENCH_ANTES" "$build")
  nomes=("before: " "after: ")
  rodadas=${VS_BENCH_RODADAS:-2}
fi
bench="$build/bench/editor/bench_editor"

# mede BUILD LABEL: serves BUILD's application and runs the driver against it.
mede() {
  serve_app "$app" "$1" "$root" "$http_port" "$VS_BENCH_DB_NAME" "$VS_BENCH_DB_HOST" "$VS_BENCH_DB_PORT" \
    "$VS_BENCH_DB_USER" "$VS_BENCH_DB_PASSWORD"
  if [ "$rajada" -gt 0 ]; then
    echo "## ${2}burst of $rajada s, $sessoes sessions, then $ocioso s quiet ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
    "$bench" --http "127.0.0.1:$http_port" --pid "$server" --sessoes "$sessoes" --rajada "$rajada" --ocioso "$ocioso"
  else
    for n in "$sessoes" 1; do
      echo "## ${2}the editor opened, $n session(s), $segundos s each ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
      "$bench" --http "127.0.0.1:$http_port" --pid "$server" --sessoes "$n" --segundos "$segundos"
      echo "(load after: $(cut -d' ' -f1-3 /proc/loadavg))"
    done
  fi
  echo "(the server's peak resident memory: $(awk '/^VmHWM/ {printf "%.0f MB", $2 / 1024}' "/proc/$server/status"))"
  stop_app
  server=
}

server=
trap stop_app EXIT
for ((r = 0; r < rodadas; ++r)); do
  for ((i = 0; i < ${#versoes[@]}; ++i)); do
    v=$(( r % 2 == 0 ? i : ${#versoes[@]} - 1 - i ))
    mede "${versoes[v]}" "${nomes[v]}"
  done
done
