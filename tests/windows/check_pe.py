#!/usr/bin/python3
"""Checks the header and resources of the built orvel.exe.

Runs with Debian's python3-pefile:
    /usr/bin/python3 tests/windows/check_pe.py build/windows/platform/windows/orvel.exe resources/orvel-logo.png
"""

import struct
import sys
import unittest

import pefile

EXE = None
LOGO = None

GUI = 2
HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT, TERMINAL_SERVER_AWARE = 0x20, 0x40, 0x100, 0x8000
LARGE_ADDRESS_AWARE = 0x20
MIB, KIB = 1024 * 1024, 4096
# Every feature fits under this (tools/exe_size_table.py shows what takes the room).
MAX_EXE_BYTES = 1_000_000
# DLLs that come with every Windows installation; a MinGW runtime DLL
# (libstdc++-6, libgcc_s_seh-1, libwinpthread-1) must not be among the imports.
SYSTEM_DLLS = {"advapi32.dll", "bcrypt.dll", "comctl32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
               "ole32.dll", "shell32.dll", "user32.dll", "version.dll", "shlwapi.dll", "oleaut32.dll",
               "ws2_32.dll"}  # the offline page's connection check


def resources(pe):
    """{(type, id): [(language, data)]} from the resource directory."""
    found = {}
    for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for rid in rtype.directory.entries:
            for lang in rid.directory.entries:
                rva, size = lang.data.struct.OffsetToData, lang.data.struct.Size
                found.setdefault((rtype.id, rid.id), []).append((lang.id, pe.get_data(rva, size)))
    return found


class ExecutableHeader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)
        cls.opt = cls.pe.OPTIONAL_HEADER

    def test_x64_gui_executable_for_windows_6_0(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
        self.assertTrue(self.pe.FILE_HEADER.Characteristics & LARGE_ADDRESS_AWARE)
        self.assertEqual(self.opt.Magic, 0x20B)  # PE32+
        self.assertEqual(self.opt.Subsystem, GUI)
        self.assertEqual((self.opt.MajorSubsystemVersion, self.opt.MinorSubsystemVersion), (6, 0))
        self.assertEqual((self.opt.MajorOperatingSystemVersion, self.opt.MinorOperatingSystemVersion), (6, 0))

    def test_dll_characteristics(self):
        self.assertEqual(self.opt.DllCharacteristics,
                         HIGH_ENTROPY_VA | DYNAMIC_BASE | NX_COMPAT | TERMINAL_SERVER_AWARE)

    def test_stack_heap_and_checksum(self):
        self.assertEqual((self.opt.SizeOfStackReserve, self.opt.SizeOfStackCommit), (MIB, KIB))
        self.assertEqual((self.opt.SizeOfHeapReserve, self.opt.SizeOfHeapCommit), (MIB, KIB))
        self.assertEqual(self.opt.CheckSum, 0)

    def test_tls_and_codeview_debug_record(self):
        self.assertTrue(hasattr(self.pe, "DIRECTORY_ENTRY_TLS"))
        codeview = [d for d in self.pe.DIRECTORY_ENTRY_DEBUG
                    if d.struct.Type == pefile.DEBUG_TYPE["IMAGE_DEBUG_TYPE_CODEVIEW"]]
        self.assertEqual(len(codeview), 1)
        self.assertTrue(codeview[0].entry.PdbFileName.rstrip(b"\0").endswith(b".pdb"))

    def test_under_a_million_bytes(self):
        size = len(self.pe.__data__)
        self.assertLess(size, MAX_EXE_BYTES, f"orvel.exe is {size:,} bytes")

    def test_imports_need_no_mingw_runtime(self):
        dlls = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        self.assertLessEqual(dlls, SYSTEM_DLLS)
        comctl = next(e for e in self.pe.DIRECTORY_ENTRY_IMPORT if e.dll.lower() == b"comctl32.dll")
        self.assertIn(b"TaskDialogIndirect", [i.name for i in comctl.imports])


class ExecutableResources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)
        cls.res = resources(cls.pe)
        with open(LOGO, "rb") as f:
            cls.logo = f.read()

    def test_exactly_four_resources_all_us_english(self):
        self.assertEqual(sorted(self.res), [(3, 1), (14, 32512), (16, 1), (24, 1)])
        for key, entries in self.res.items():
            self.assertEqual([lang for lang, _ in entries], [1033], key)

    def test_icon_image_is_the_logo_png(self):
        [(_, data)] = self.res[(3, 1)]
        self.assertEqual(data, self.logo)
        self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
        width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
        self.assertEqual((width, height, depth, colour), (256, 256, 8, 6))

    def test_group_icon_points_to_image_1(self):
        [(_, data)] = self.res[(14, 32512)]
        self.assertEqual(len(data), 20)
        header = struct.unpack("<HHH", data[:6])
        entry = struct.unpack("<BBBBHHIH", data[6:])
        self.assertEqual(header, (0, 1, 1))
        self.assertEqual(entry, (0, 0, 0, 0, 1, 32, len(self.logo), 1))

    def test_version_information(self):
        [(_, data)] = self.res[(16, 1)]
        self.assertEqual(len(data), 452)
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual(fixed.Signature, 0xFEEF04BD)
        self.assertEqual(fixed.StrucVersion, 0x10000)
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x10000, 0))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (0x10000, 0))
        self.assertEqual((fixed.FileFlagsMask, fixed.FileFlags), (0x3F, 0))
        self.assertEqual((fixed.FileOS, fixed.FileType, fixed.FileSubtype), (0x40004, 1, 0))
        self.assertEqual((fixed.FileDateMS, fixed.FileDateLS), (0, 0))

        [file_info] = self.pe.FileInfo
        string_info = next(i for i in file_info if i.Key == b"StringFileInfo")
        [table] = string_info.StringTable
        self.assertEqual(table.LangID, b"000004b0")
        self.assertEqual(list(table.entries.items()), [
            (b"CompanyName", b"orvel"), (b"FileDescription", b"Orvel"), (b"FileVersion", b"1.0.0"),
            (b"ProductName", b"Orvel"), (b"ProductVersion", b"1.0.0")])
        var_info = next(i for i in file_info if i.Key == b"VarFileInfo")
        self.assertEqual(var_info.Var[0].entry, {b"Translation": "0x0000 0x04b0"})

    def test_manifest_binds_common_controls_6_only(self):
        [(_, data)] = self.res[(24, 1)]
        self.assertEqual(len(data), 334)
        text = data.decode("ascii")
        self.assertNotIn("\n", text)
        self.assertTrue(text.startswith(" <assembly ") and text.endswith("</assembly> "))
        self.assertIn('name="Microsoft.Windows.Common-Controls"  version="6.0.0.0"  processorArchitecture="*"  '
                      'publicKeyToken="6595b64144ccf1df"  language="*"', text)
        self.assertEqual(text.count("<assemblyIdentity"), 1)
        for absent in ("requestedExecutionLevel", "dpiAware", "supportedOS", "longPathAware", "activeCodePage"):
            self.assertNotIn(absent, text)


if __name__ == "__main__":
    EXE, LOGO = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
