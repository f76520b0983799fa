#!/usr/bin/env python3
"""Prints deb-src entries (deb822) mirroring this machine's own Debian apt
sources: the same URIs, suites, components and keyring, for the release
named on the command line. Whatever mirror the machine is configured with
is the one the source packages come from; nothing here names a host.

Usage: debian_source_entries.py CODENAME [APT_DIR]
"""

import glob
import os
import re
import sys


def release_suite(suite, codename):
    return suite == codename or suite.startswith(codename + "-")


def deb822_entries(text):
    """Yields one dict per stanza of a .sources file (keys in lower case)."""
    for stanza in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in stanza.splitlines():
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields:
            yield fields


def one_line_entries(text):
    """Yields the 'deb' lines of a sources.list file as deb822-like dicts."""
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        match = re.match(r"^deb\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s*(.*)$", line)
        if not match:
            continue
        options, uri, suite, components = match.groups()
        entry = {"types": "deb", "uris": uri, "suites": suite, "components": components}
        for option in (options or "").split():
            name, _, value = option.partition("=")
            if name == "signed-by":
                entry["signed-by"] = value
        yield entry


def configured_entries(apt_dir):
    entries = []
    for path in [os.path.join(apt_dir, "sources.list")] + sorted(glob.glob(os.path.join(apt_dir, "sources.list.d", "*"))):
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        if path.endswith(".sources"):
            entries += list(deb822_entries(text))
        elif path.endswith(".list"):
            entries += list(one_line_entries(text))
    return entries


def source_stanzas(entries, codename):
    stanzas = []
    for entry in entries:
        if "deb" not in entry.get("types", "").split() or entry.get("enabled", "yes").lower() == "no":
            continue
        suites = [s for s in entry.get("suites", "").split() if release_suite(s, codename)]
        if not suites or not entry.get("uris"):
            continue
        lines = ["Types: deb-src", "URIs: " + entry["uris"], "Suites: " + " ".join(suites),
                 "Components: " + entry.get("components", "main")]
        if entry.get("signed-by"):
            lines.append("Signed-By: " + entry["signed-by"])
        stanzas.append("\n".join(lines))
    return stanzas


def main():
    codename = sys.argv[1]
    apt_dir = sys.argv[2] if len(sys.argv) > 2 else "/etc/apt"
    stanzas = source_stanzas(configured_entries(apt_dir), codename)
    if not stanzas:
        sys.exit(f"no apt source of the {codename} release is configured on this machine")
    print("\n\n".join(stanzas))


if __name__ == "__main__":
    main()
