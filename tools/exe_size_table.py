#!/usr/bin/python3
"""What takes the room in a Windows executable, read from the linker's map.

    python3 tools/exe_size_table.py build/windows/platform/windows/orvel.map [orvel.exe]

The Windows build writes the map next to orvel.exe. Prints three tables of
input-section bytes: by output section, by group (our libraries, the
libraries we compile, each piece of the C++ runtime, the C runtime), and
the largest archive members. The build optimises at link time, which makes
our libraries one object; configure with
-DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF to see them file by file (a larger
executable). Sizes are the linker's input sections, before
the file alignment of each output section, so they add up to a little less
than the file. With the executable given, the file's size closes the table.
"""

import collections
import pathlib
import re
import sys

# Lines of an input section: " .name  0xADDRESS  0xSIZE  file" (the name may
# sit alone on the line before when it is long).
INPUT = re.compile(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
OUTPUT = re.compile(r"^(\.\S+|\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)")

# Members of libstdc++.a by what they bring, first match wins.
STDCXX_PIECES = [
    ("filesystem", r"^(cow-)?(fs_|std-fs|ops|dir|path)"),
    ("iostreams", r"(ios|istream|ostream|iostream|streambuf|sstream|fstream|basic_file|stdio_)"),
    ("locale", r"(locale|codecvt|ctype|monetary|numeric|time_members|messages|collate|wlocale|c\+\+locale|cxx11-locale|facets)"),
    ("exceptions and RTTI", r"^(eh_|cp-demangle|vterminate|del_op|new_|tinfo|class_type|si_class|vmi_class|pure|guard|"
                            r"functexcept|system_error|cow-stdexcept|stdexcept|cxx11-stdexcept|cow-string-inst|"
                            r"functional|bad_|pointer_type|pbase_type|fundamental_type|atexit|dyncast|array_type|"
                            r"function_type|enum_type|eh_|cxx11-ios_failure|cow-shim_facets|snprintf_lite)"),
    ("strings", r"(string-inst|string|shared_ptr|hash|mutex|condition|thread|future|random|chrono|debug|"
                r"list|tree|hashtable|compatibility|bitmap|pool|memory_resource|misc-inst|allocator)"),
]


def group_of(member_file):
    """(group, member) of one input file named by the map."""
    m = re.match(r"^(.*?)\(([^)]*)\)$", member_file)
    archive, member = (m.group(1), m.group(2)) if m else (member_file, pathlib.Path(member_file).name)
    name = pathlib.Path(archive).name
    if name == "libstdc++.a":
        for piece, pattern in STDCXX_PIECES:
            if re.search(pattern, member):
                return f"libstdc++: {piece}", member
        return "libstdc++: other", member
    if name.startswith("liborvel_") or "orvel.dir" in archive or "orvel_resources" in archive:
        if "orvel_resources" in archive or member.endswith(".res") or ".rc." in member:
            return "ours: resources (icon, manifest, version)", member
        return f"ours: {name.removeprefix('lib').removesuffix('.a')}", member
    if name in ("libgcc.a", "libgcc_eh.a"):
        return "libgcc (unwinder, helpers)", member
    if name in ("libwinpthread.a", "libpthread.a"):
        return "winpthreads", member
    if name.startswith("lib") and name.endswith(".a") and "mingw32" in archive:
        if name in ("libmingwex.a", "libmingw32.a", "libmsvcrt.a", "libmoldname.a"):
            return "mingw C runtime", member
        return "Windows import libraries", member
    if re.search(r"\.(lto|ltrans\d*(\.ltrans)?)\.o$", name):
        # Link-time optimisation gives our code one object, in a temporary folder.
        return "ours: all our libraries, optimised at link time", "(one object)"
    if name.endswith(".o"):
        return "mingw start-up objects", member
    if member_file in ("dll stuff", "LONG 0x0"):
        return "made by the linker (base relocations)", member_file
    return f"other: {name}", member


def read_map(text):
    """Yields (output section, input section, size, file)."""
    output = None
    pending = None
    for line in text.splitlines():
        if line.startswith("Linker script and memory map"):
            output = ""
            continue
        if output is None:
            continue
        m = OUTPUT.match(line)
        if m and not line.startswith(" "):
            output = m.group(1)
            pending = None
            continue
        if re.match(r"^\S+$", line):  # a long output section name alone
            output = line.strip()
            continue
        m = INPUT.match(line)
        if m:
            name = m.group(1) or pending
            pending = None
            size = int(m.group(3), 16)
            if name and size and not m.group(4).startswith("0x"):
                yield output, name, size, m.group(4).strip()
            continue
        m = re.match(r"^ (\S+)$", line)
        pending = m.group(1) if m and not m.group(1).startswith("*") else None


def table(title, rows, total):
    print(f"\n{title}")
    print(f"  {'bytes':>10}  {'share':>6}  what")
    for name, size in rows:
        print(f"  {size:>10,}  {100 * size / total:>5.1f}%  {name}")


def main():
    text = pathlib.Path(sys.argv[1]).read_text(errors="replace")
    by_section = collections.Counter()
    by_group = collections.Counter()
    by_member = collections.Counter()
    group_sections = collections.defaultdict(collections.Counter)
    for output, _, size, file in read_map(text):
        if output in ("", None) or output.startswith(".debug") or output == "/DISCARD/":
            continue
        group, member = group_of(file)
        by_section[output] += size
        by_group[group] += size
        by_member[f"{group}: {member}"] += size
        kind = {".text": "code", ".pdata": "unwind", ".xdata": "unwind", ".rdata": "data", ".data": "data",
                ".rsrc": "resources"}.get(output, "other")
        group_sections[group][kind] += size
    total = sum(by_section.values())
    table("By output section", by_section.most_common(), total)
    print(f"\nBy group (code / unwind tables / data)")
    print(f"  {'bytes':>10}  {'share':>6}  {'code':>9} {'unwind':>8} {'data':>8}  group")
    for group, size in by_group.most_common():
        s = group_sections[group]
        print(f"  {size:>10,}  {100 * size / total:>5.1f}%  {s['code']:>9,} {s['unwind']:>8,} "
              f"{s['data'] + s['resources'] + s['other']:>8,}  {group}")
    table("Largest members (top 25)", by_member.most_common(25), total)
    print(f"\n  {total:>10,}  in input sections")
    if len(sys.argv) > 2:
        print(f"  {pathlib.Path(sys.argv[2]).stat().st_size:>10,}  {sys.argv[2]}")


if __name__ == "__main__":
    main()
