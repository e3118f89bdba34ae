# Reading the machine's apt sources, in either of apt's formats (one-line .list files and
# deb822 .sources files), for scripts/setup. Sourced; plain POSIX awk.

# vx_apt_entries ETC_APT: one line per enabled binary package source of ETC_APT (normally
# /etc/apt): "SUITE URI FILE". Files named vornix-* (what setup writes) are left out.
vx_apt_entries() {
  local etc=$1 f
  local files=()
  [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
  for f in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] && [[ $(basename "$f") != vornix-* ]] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function flush(   i, u, s, nu, ns) {
      if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
        nu = split(uris, u, " "); ns = split(suites, s, " ")
        for (i = 1; i <= ns; i++) print s[i], u[1], file
      }
      types = uris = suites = enabled = ""
    }
    FNR == 1 { if (deb822) flush(); file = FILENAME; deb822 = file ~ /\.sources$/ }
    !deb822 {
      sub(/#.*/, "")
      if ($1 != "deb") next
      i = 2
      if ($2 ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
      if (i < NF) print $(i + 1), $i, file
      next
    }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (field == "uris") uris = uris " " $0; else if (field == "suites") suites = suites " " $0; next }
    {
      field = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
      if (field == "types") types = value
      else if (field == "uris") uris = value
      else if (field == "suites") suites = value
      else if (field == "enabled") { enabled = value; gsub(/[ \t]/, "", enabled) }
    }
    END { if (deb822) flush() }
  ' "${files[@]}"
}

# vx_apt_has_suite ETC_APT SUITE: whether an enabled source gives that suite.
vx_apt_has_suite() { vx_apt_entries "$1" | awk -v s="$2" '$1 == s { found = 1 } END { exit !found }'; }

# vx_apt_suite_source ETC_APT SUITE NEW_SUITE: prints a source for NEW_SUITE (component
# main) at the place the first enabled source of SUITE takes it from, in that source's own
# format and with its options (signed-by and the like). Fails when no source gives SUITE.
vx_apt_suite_source() {
  local etc=$1 suite=$2 new=$3 line uri file
  line=$(vx_apt_entries "$etc" | awk -v s="$suite" '$1 == s { print; exit }')
  [ -n "$line" ] || return 1
  read -r _ uri file <<<"$line"
  if [[ $file == *.sources ]]; then
    # The stanza that gives the suite at that place, its other fields kept as they are.
    awk -v s="$suite" -v u="$uri" -v n="$new" '
      function flush(   i, k, ss, uu, found) {
        if (!done && types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
          split(uris, uu, " "); k = split(suites, ss, " ")
          for (i = 1; i <= k; i++) if (ss[i] == s && uu[1] == u) found = 1
          if (found) {
            printf "Types: deb\nURIs: %s\nSuites: %s\nComponents: main\n%s", u, n, rest
            done = 1
          }
        }
        types = uris = suites = enabled = rest = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ {
        if (field == "uris") uris = uris " " $0; else if (field == "suites") suites = suites " " $0
        else if (field != "types" && field != "components" && field != "enabled") rest = rest $0 "\n"
        next
      }
      {
        field = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
        if (field == "types") types = value
        else if (field == "uris") uris = value
        else if (field == "suites") suites = value
        else if (field == "enabled") { enabled = value; gsub(/[ \t]/, "", enabled) }
        else if (field != "components") rest = rest $0 "\n"
      }
      END { flush() }
    ' "$file"
  else
    # The line that gives the suite at that place, with its options.
    awk -v s="$suite" -v u="$uri" -v n="$new" '
      { sub(/#.*/, "") }
      $1 != "deb" { next }
      {
        opts = ""; i = 2
        if ($2 ~ /^\[/) { while (i < NF && $i !~ /\]$/) opts = opts $(i++) " "; opts = opts $(i++) " " }
        if ($i == u && $(i + 1) == s) { print "deb " opts u " " n " main"; exit }
      }
    ' "$file"
  fi
}
