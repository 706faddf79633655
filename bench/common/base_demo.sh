# Sourced by the benchmark scripts that measure on the demo data, after
# scripts/mariadb.sh and bench/common/servidor.sh.
#
#   start_demo_db DIR PORT BASE USER
# starts a private MariaDB in DIR on PORT, loads the schema, the municipalities and the
# demo data anew into the database BASE, and sets $senha to the password of USER, who may
# use BASE alone. When the script exits, the server of serve_app and that MariaDB stop.

start_demo_db() {
  local dir=$1 port=$2 base=$3 user=$4
  local sql
  sql="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../sql" && pwd)"
  mkdir -p "$dir"
  mdb_init "$dir"
  mdb_start "$dir" "$port"
  demo_db_dir=$dir
  server=
  trap 'stop_app; mdb_stop "$demo_db_dir"' EXIT

  [ -f "$dir/app-password" ] || (umask 077; random_password >"$dir/app-password")
  senha=$(cat "$dir/app-password")
  mdb_app_user "$dir" "$user" "$senha" "$base.*"
  mdb_root "$dir" -e "DROP DATABASE IF EXISTS $base; CREATE DATABASE $base CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
  local file
  for file in schema municipios demo; do
    mdb_root "$dir" "$base" <"$sql/$file.sql"
  done
}
