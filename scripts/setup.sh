# Installs what the project needs on a fresh Debian 12 machine, only what is missing.
# Source this file and call vs_setup.

VS_APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libboost1.81-dev libmariadb-dev mariadb-server mariadb-client
  libinih-dev nlohmann-json3-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  chromium
)

vs_apt_missing() {
  local p missing=()
  for p in "${VS_APT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # Node.js may come from another packaging that bundles npm: ask for the commands.
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  echo "${missing[@]}"
}

vs_setup() {
  local root=$1
  local missing
  missing=$(vs_apt_missing)
  if [ -n "$missing" ]; then
    echo "Installing: $missing"
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
  fi
  if [ -f "$root/package-lock.json" ]; then
    if [ ! -f "$root/node_modules/.package-lock.json" ] \
       || [ "$root/package-lock.json" -nt "$root/node_modules/.package-lock.json" ]; then
      (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
    fi
  fi
}

# vs_build ROOT DIR [cmake options...] [-- targets...]: configure once, then build the
# targets (everything when none is named).
vs_build() {
  local root=$1 dir=$2; shift 2
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  [ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja "${options[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
}
