# Edits one key of an INI file in place, leaving every other line as it was.
# Source this file.
#   ini_set FILE SECTION KEY VALUE
# Sections and keys are matched as the server reads them: blanks around them ignored, any
# case. Every KEY line of SECTION gets VALUE (the key keeps its spelling); a SECTION without
# KEY gets it as its first line; a missing SECTION is appended. The file keeps its
# permissions and is only rewritten when something changes.

ini_set() {
  local file=$1 section=$2 key=$3 value=$4 tmp
  tmp=$(mktemp "$file.XXXXXX")
  if ! awk -v section="$section" -v key="$key" -v value="$value" '
    function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
    function is_header(s) { return substr(trim(s), 1, 1) == "[" }
    function header(s,   t, end) {
      t = substr(trim(s), 2); end = index(t, "]")
      if (end) t = substr(t, 1, end - 1)
      return tolower(trim(t))
    }
    function is_key(s,   t, first, equals) {
      t = trim(s); first = substr(t, 1, 1)
      if (first == ";" || first == "#") return 0
      equals = index(t, "=")
      return equals > 0 && tolower(trim(substr(t, 1, equals - 1))) == tolower(key)
    }
    BEGIN { wanted = tolower(trim(section)) }
    # First reading: is the key there already?
    NR == FNR {
      if (is_header($0)) { current = header($0); if (current == wanted) seen = 1 }
      else if (current == wanted && is_key($0)) found = 1
      next
    }
    FNR == 1 { current = "" }
    is_header($0) {
      current = header($0); print
      if (current == wanted && !found && !added) { print key "=" value; added = 1 }
      next
    }
    current == wanted && is_key($0) { print substr($0, 1, index($0, "=")) value; next }
    { print }
    END { if (!seen) { if (NR > 0) print ""; print "[" section "]"; print key "=" value } }
  ' "$file" "$file" >"$tmp"; then
    rm -f "$tmp"
    return 1
  fi
  if cmp -s "$tmp" "$file"; then
    rm -f "$tmp"
  else
    chmod --reference="$file" "$tmp" && mv "$tmp" "$file"
  fi
}
