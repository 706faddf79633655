# Private MariaDB instances for development and tests: never a system service.
# Source this file; every function takes the instance folder as its first argument.
#   mdb_init DIR            data folder, initialised once
#   mdb_start DIR PORT      start on 127.0.0.1:PORT and DIR/mysqld.sock, wait until ready
#   mdb_stop DIR            stop by pid and wait for the process to end
#   mdb_root DIR [args]     the mariadb client as root, on the socket
# Settings: VS_DB_BUFFER_POOL (InnoDB buffer pool, default 256M), VS_DB_MAX_CONNECTIONS
# (the server's max_connections, default 1000).

mdb_root() {
  local dir=$1; shift
  local who=root
  [ "$(id -u)" -eq 0 ] || who=$(id -un)
  mariadb --no-defaults --socket="$dir/mysqld.sock" -u "$who" "$@"
}

mdb_init() {
  local dir=$1
  [ -d "$dir/data/mysql" ] && return 0
  mkdir -p "$dir/data"
  local extra=()
  [ "$(id -u)" -eq 0 ] || extra=(--auth-root-socket-user="$(id -un)")
  mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
    --auth-root-authentication-method=socket --skip-test-db "${extra[@]}" >"$dir/install.log" 2>&1 \
    || { cat "$dir/install.log" >&2; return 1; }
}

mdb_running() {
  local dir=$1
  [ -f "$dir/mysqld.pid" ] && kill -0 "$(cat "$dir/mysqld.pid")" 2>/dev/null
}

mdb_start() {
  local dir=$1 port=$2
  if mdb_running "$dir"; then return 0; fi
  rm -f "$dir/mysqld.sock" "$dir/mysqld.pid"
  mariadbd --no-defaults --user=root --datadir="$dir/data" \
    --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
    --bind-address=127.0.0.1 --port="$port" --skip-name-resolve \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size="${VS_DB_BUFFER_POOL:-256M}" --innodb-flush-log-at-trx-commit=2 \
    --max-connections="${VS_DB_MAX_CONNECTIONS:-1000}" --log-error="$dir/error.log" >/dev/null 2>&1 &
  local pid=$!
  local i
  for i in $(seq 1 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "mariadbd died while starting; the end of $dir/error.log:" >&2
      tail -n 20 "$dir/error.log" >&2
      return 1
    fi
    if mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -u "$( [ "$(id -u)" -eq 0 ] && echo root || id -un)" \
         ping >/dev/null 2>&1; then
      echo "$pid" >"$dir/mysqld.pid.launcher"
      return 0
    fi
    sleep 0.2
  done
  echo "mariadbd did not answer within 60 s; see $dir/error.log" >&2
  kill "$pid" 2>/dev/null
  return 1
}

mdb_stop() {
  local dir=$1
  [ -f "$dir/mysqld.pid" ] || return 0
  local pid
  pid=$(cat "$dir/mysqld.pid")
  kill "$pid" 2>/dev/null || return 0
  local i
  for i in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$dir/mysqld.pid.launcher"; return 0; }
    sleep 0.2
  done
  kill -9 "$pid" 2>/dev/null
}

# mdb_app_user DIR USER PASSWORD GRANT_ON: an account for TCP logins from 127.0.0.1.
mdb_app_user() {
  local dir=$1 user=$2 password=$3 on=$4
  mdb_root "$dir" <<SQL
CREATE USER IF NOT EXISTS '$user'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER IF NOT EXISTS '$user'@'localhost' IDENTIFIED BY '$password';
ALTER USER '$user'@'127.0.0.1' IDENTIFIED BY '$password';
ALTER USER '$user'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON $on TO '$user'@'127.0.0.1';
GRANT ALL PRIVILEGES ON $on TO '$user'@'localhost';
SQL
}

# A TCP port that nothing listens on now.
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

random_password() {
  head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24
}
