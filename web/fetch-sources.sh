#!/bin/sh
# Fetches Debian source packages into DEST through a private apt state: a deb-src entry made from
# the system's own apt sources (same URIs and suites), so the system's apt set-up stays as it is.
# Usage: fetch-sources.sh DEST PACKAGE...
set -eu
mkdir -p "$1"
dest="$(cd "$1" && pwd)"
shift
state="$dest/apt"
mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache/archives/partial" "$state/preferences.d"

# deb822 files: each stanza of Types: deb becomes a deb-src stanza; one-line files likewise.
: >"$state/sources.list.d/system-src.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >>"$state/sources.list.d/system-src.sources"
  printf '\n' >>"$state/sources.list.d/system-src.sources"
done
: >"$state/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$state/sources.list"
done

apt_private() {
  apt-get -o Dir::Etc::SourceList="$state/sources.list" \
    -o Dir::Etc::SourceParts="$state/sources.list.d" \
    -o Dir::Etc::Preferences="$state/preferences" \
    -o Dir::Etc::PreferencesParts="$state/preferences.d" \
    -o Dir::State::Lists="$state/lists" \
    -o Dir::Cache="$state/cache" \
    -o Debug::NoLocking=1 "$@"
}

if [ ! -f "$state/updated" ]; then
  apt_private -q update >&2
  touch "$state/updated"
fi
cd "$dest"
for p in "$@"; do
  if ls -d "$dest/$p"-*/ >/dev/null 2>&1; then
    continue
  fi
  apt_private -q source "$p" >&2
done
