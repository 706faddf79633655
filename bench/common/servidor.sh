# Sourced by the benchmark scripts: serves the application from a folder of its own on a
# given database while a driver measures it.
#
#   serve_app APP BUILD ROOT HTTP_PORT DB_NAME DB_HOST DB_PORT DB_USER DB_PASSWORD [SERVIDOR_LINES]
# writes APP/config.ini (the password scrambled by vendrasol-criptografa of BUILD;
# SERVIDOR_LINES: more "key=value" lines for its [SERVIDOR] section; the drivers sign one
# user in to every session they measure, so his sessions are not bounded unless these
# lines set sessoes_por_usuario), starts BUILD's
# server in the background with its output in APP/server.out, sets $server to its pid and
# returns once it serves; exits with the server's output when it dies first. With
# VS_SERVE_NOFILE set, the server runs under that limit on open files (ulimit -n).
#   stop_app
# stops that server, if any.

serve_app() {
  local app=$1 build=$2 root=$3 http_port=$4
  local db_name=$5 db_host=$6 db_port=$7 db_user=$8 db_password=$9 servidor=${10:-}
  mkdir -p "$app/log"
  (umask 077; cat >"$app/config.ini" <<INI
[LOCAL]
database=$db_name
host=$db_host
port=$db_port
user=$db_user
password=$(printf '%s' "$db_password" | "$build/app/vendrasol-criptografa")

[SERVIDOR]
endereco=127.0.0.1
porta=$http_port
$servidor
sessoes_por_usuario=1000000

[LOG]
arquivo=$app/log/Vendrasol.log
INI
  )
  (cd "$app" && ulimit -n "${VS_SERVE_NOFILE:-$(ulimit -n)}" &&
    exec "$build/app/vendrasol" "$app" --content "$root" >"$app/server.out" 2>&1) &
  server=$!
  for _ in $(seq 1 100); do
    grep -q "serving on" "$app/server.out" 2>/dev/null && return 0
    kill -0 "$server" 2>/dev/null || { cat "$app/server.out" >&2; exit 1; }
    sleep 0.1
  done
}

stop_app() {
  if [ -n "${server:-}" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
}
