#!/usr/bin/env bash
# Prints the package sources of one Debian suite family as this machine's
# own apt configuration names them, one-line style, one a line:
#   apt-sources.sh SUITE [FILE]
# SUITE is a release (bookworm); its -updates, -security and other pockets
# come too, other suites and third-party repositories do not. FILE, when
# given, is read instead of the machine's configuration (one-line .list or
# deb822 .sources style). Only binary sources ("deb") are printed, without
# their [options]: a keyring named there is the machine's, not the new
# root's. Exits with 1 when nothing matches, so a root is never made from a
# guessed place.
#   apt-sources.sh --options
# prints, in apt.conf style, one a line, this machine's settings for
# reaching those sources (proxies, and release files it takes however old)
# that a new root's apt must share.
set -euo pipefail
if [ "${1:-}" = --options ]; then
  for option in Acquire::http::Proxy Acquire::https::Proxy Acquire::Check-Valid-Until Acquire::Check-Date; do
    value=$(apt-config dump --format '%v%n' "$option" | head -n 1)
    [ -z "$value" ] || echo "$option \"$value\";"
  done
  exit 0
fi
suite=${1:?usage: apt-sources.sh SUITE [FILE] | --options}
given=${2:-}

files=()
if [ -n "$given" ]; then
  files=("$given")
else
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  [ -f "$list" ] && files+=("$list")
  for file in "$parts"*.list "$parts"*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
fi
[ ${#files[@]} -gt 0 ] || { echo "apt-sources: no apt sources found" >&2; exit 1; }

# Both styles become "deb URI SUITE COMPONENTS...", one line per suite.
found=$(awk -v family="$suite" '
  function wanted(s) { return s == family || index(s, family "-") == 1 }
  function flush(   i, j, n, m, uris, suites) {
    if (types ~ /(^| )deb( |$)/ && enabled != "no") {
      n = split(uri_list, uris, " ")
      m = split(suite_list, suites, " ")
      for (i = 1; i <= n; ++i)
        for (j = 1; j <= m; ++j) if (wanted(suites[j])) print "deb " uris[i] " " suites[j] " " components
    }
    types = uri_list = suite_list = components = ""; enabled = "yes"
  }
  FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
  # A comment line is no stanza break; a blank line is.
  /^[ \t]*#/ { next }
  { sub(/#.*/, "") }
  deb822 && /^[ \t]*$/ { flush(); next }
  deb822 {
    key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
    if (key == "types") types = $0
    else if (key == "uris") uri_list = $0
    else if (key == "suites") suite_list = $0
    else if (key == "components") components = $0
    else if (key == "enabled") enabled = tolower($0)
    next
  }
  $1 == "deb" {
    sub(/^deb[ \t]+(\[[^]]*\][ \t]+)?/, "")
    if (wanted($2)) { line = "deb " $1 " " $2; for (i = 3; i <= NF; ++i) line = line " " $i; print line }
  }
  END { flush() }
' "${files[@]}" | awk '!seen[$0]++')
[ -n "$found" ] || { echo "apt-sources: no source for $suite in ${files[*]}" >&2; exit 1; }
echo "$found"
