#!/usr/bin/env bash
# ini_set (scripts/ini.sh), which ./run uses to give an existing config.ini the ports of
# the run: the key is found as the server finds it, and nothing else of the file changes.
set -euo pipefail
. "$(dirname "$0")/../../scripts/ini.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

# check NAME INPUT EXPECTED SECTION KEY VALUE
check() {
  local name=$1 input=$2 expected=$3
  printf '%s' "$input" >"$dir/config.ini"
  ini_set "$dir/config.ini" "$4" "$5" "$6"
  if [ "$(cat "$dir/config.ini")" != "$expected" ]; then
    echo "not ok - $name"; diff <(printf '%s\n' "$expected") "$dir/config.ini" || true
    failed=1
  else
    echo "ok - $name"
  fi
}

edited='; kept by hand
[LOCAL]
database=vendrasol
host=10.0.0.5
port=3307
password=x;y=z

[SERVIDOR]
porta=8888
endereco=0.0.0.0
'
check 'the key of its own section changes, every other line stays' "$edited" '; kept by hand
[LOCAL]
database=vendrasol
host=10.0.0.5
port=3400
password=x;y=z

[SERVIDOR]
porta=8888
endereco=0.0.0.0' LOCAL port 3400
check 'another section'"'"'s key of the same name stays' '[A]
porta=1
[SERVIDOR]
porta=2' '[A]
porta=1
[SERVIDOR]
porta=9000' SERVIDOR porta 9000
check 'section and key in any case and with blanks, the key keeps its spelling' ' [ Local ]
  Port = 3307' ' [ Local ]
  Port =3400' LOCAL port 3400
check 'a commented-out key is left alone and the key is added' '[LOCAL]
;port=1
host=h' '[LOCAL]
port=3400
;port=1
host=h' LOCAL port 3400
check 'a missing section is appended' '[LOCAL]
port=3307' '[LOCAL]
port=3307

[SERVIDOR]
porta=9000' SERVIDOR porta 9000
check 'an empty file gets the section' '' '[SERVIDOR]
porta=9000' SERVIDOR porta 9000

# The file keeps its permissions, and one that needs no change is not rewritten.
printf '[LOCAL]\nport=3307\n' >"$dir/config.ini"
chmod 640 "$dir/config.ini"
ini_set "$dir/config.ini" LOCAL port 3400
[ "$(stat -c %a "$dir/config.ini")" = 640 ] || { echo 'not ok - permissions kept'; failed=1; }
touch -d '2000-01-01' "$dir/config.ini"
ini_set "$dir/config.ini" LOCAL port 3400
[ "$(stat -c %Y "$dir/config.ini")" = "$(date -d '2000-01-01' +%s)" ] || { echo 'not ok - unchanged file kept'; failed=1; }
[ "$(ls "$dir")" = config.ini ] || { echo 'not ok - no temporary file left'; failed=1; }
exit $failed
