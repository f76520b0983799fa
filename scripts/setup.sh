#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run
# again: it installs only what is missing, without questions.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  sudo_if_needed apt-get update -q
  sudo_if_needed apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Windows build compiles uriparser and the Brotli decoder from Debian's
# source packages (there are no mingw-w64 packages of them): `apt-get source`
# needs deb-src entries. They mirror the machine's own configured sources, so
# the sources come from whatever mirror this machine uses.
if ! grep -rqsE '^\s*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  entries="$(python3 "$here/debian_source_entries.py" "$codename")"
  echo "setup: adding source entries for $codename beside the configured binary ones"
  sudo_if_needed tee /etc/apt/sources.list.d/orvel-deb-src.sources >/dev/null <<<"$entries"
  sudo_if_needed apt-get update -q
fi
