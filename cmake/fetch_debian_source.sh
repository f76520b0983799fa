#!/usr/bin/env bash
# Unpacks the source of a Debian package into DEST and prints the unpacked
# folder. Used at configure time by the Windows build for the libraries that
# Debian ships for Linux only. Usage:
#   fetch_debian_source.sh PACKAGE DEST [ORIG_TARBALL SHA256]
#
# First choice: `apt-get source` of the package in this release's main
# archive (needs the deb-src entry that scripts/setup.sh adds). When the
# archive cannot serve that version's files, the optional second choice is
# the named upstream tarball from the package's folder in the same archive,
# fetched with apt's own downloader and checked against the given SHA-256.
set -euo pipefail
package="$1"
dest="$2"
orig_tarball="${3:-}"
sha256="${4:-}"

mkdir -p "$dest"
cd "$dest"
rm -rf -- ./*

codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
# Where the archive keeps this package's files (asked before anything is downloaded).
dsc_uri="$(apt-get source -q --print-uris --only-source "$package/$codename" | grep -o "'[^']*\.dsc'" | tr -d "'")"
if apt-get source -q --only-source "$package/$codename" >apt-get.log 2>&1; then
  dir="$(find . -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)"
  [ -n "$dir" ] && { realpath "$dir"; exit 0; }
fi

if [ -n "$orig_tarball" ]; then
  /usr/lib/apt/apt-helper download-file "$(dirname "$dsc_uri")/$orig_tarball" "$orig_tarball" "SHA256:$sha256" \
    >>apt-get.log 2>&1
  mkdir unpacked
  tar -xf "$orig_tarball" -C unpacked
  dir="$(find unpacked -mindepth 1 -maxdepth 1 -type d | head -n 1)"
  [ -n "$dir" ] && { realpath "$dir"; exit 0; }
fi

echo "could not fetch the source of $package; see $dest/apt-get.log" >&2
exit 1
