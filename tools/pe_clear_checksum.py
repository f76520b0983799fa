#!/usr/bin/env python3
"""Sets a PE file's header checksum to 0, in place.

The GNU linker always fills the checksum in; only drivers and boot-time
DLLs need one, and the executable's header is meant to say 0.

    python3 tools/pe_clear_checksum.py orvel.exe
"""

import struct
import sys


def main(argv):
    with open(argv[1], "r+b") as exe:
        exe.seek(0x3C)
        (pe_offset,) = struct.unpack("<I", exe.read(4))
        exe.seek(pe_offset)
        if exe.read(4) != b"PE\0\0":
            sys.stderr.write(f"{argv[1]}: not a PE file\n")
            return 1
        # Signature (4) + file header (20) + 64 bytes into the optional header.
        exe.seek(pe_offset + 4 + 20 + 64)
        exe.write(b"\0\0\0\0")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
