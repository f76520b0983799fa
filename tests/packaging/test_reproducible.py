#!/usr/bin/python3
"""Two builds of the same sources in different folders give the same bytes.

    python3 tests/packaging/test_reproducible.py LINUX_BUILD WINDOWS_BUILD

LINUX_BUILD and WINDOWS_BUILD are this tree's builds of the linux and
windows presets, with the Debian package already made in LINUX_BUILD/package.
The test copies the tree to another folder, builds orvel, its package and
orvel.exe with its installer there, and compares: orvel.exe and the
installer byte for byte, and the package's control and data archives byte
for byte. Neither build names its folders.
The second build gets the first one's time stamp (SOURCE_DATE_EPOCH, which
the first took from its commit).
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
LINUX_BUILD = None
WINDOWS_BUILD = None
DEB = "orvel_1.0.0_amd64.deb"


def run(args, cwd, env):
    result = subprocess.run([str(a) for a in args], cwd=cwd, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, args))} failed:\n{result.stdout[-4000:]}{result.stderr[-4000:]}")


def deb_members(deb):
    """The package's control and data archives, as dpkg-deb unpacks them."""
    return {part: subprocess.run(["dpkg-deb", f"--{part}-tarfile", str(deb)], capture_output=True,
                                 check=True).stdout
            for part in ("ctrl", "fsys")}


class SecondBuildElsewhere(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="orvel-second-build-"))
        cls.copy = cls.scratch / "another" / "source-root"
        files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=ROOT,
                               capture_output=True, check=True).stdout.decode().split("\0")
        for name in filter(None, files):
            source = ROOT / name
            if source.is_file():
                (cls.copy / name).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(source, cls.copy / name)
        # The time stamp the first build took (from its commit), given to the second.
        cache = (LINUX_BUILD / "CMakeCache.txt").read_text()
        epoch = re.search(r"^ORVEL_SOURCE_DATE_EPOCH:INTERNAL=(\d+)$", cache, re.M).group(1)
        cls.env = dict(os.environ, SOURCE_DATE_EPOCH=epoch)
        cls.jobs = str(os.cpu_count() or 2)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def assert_names_no_folder(self, data, what):
        for folder in (ROOT, self.copy, LINUX_BUILD.resolve(), WINDOWS_BUILD.resolve()):
            self.assertNotIn(str(folder).encode(), data, f"{what} names {folder}")

    def test_debian_package(self):
        run(["cmake", "--preset", "linux", "-DORVEL_WERROR=ON", "-DBUILD_TESTING=OFF"], self.copy, self.env)
        run(["cmake", "--build", "--preset", "linux", "-j", self.jobs], self.copy, self.env)
        run(["cpack", "--config", "build/linux/CPackConfig.cmake"], self.copy, self.env)
        ours = deb_members(LINUX_BUILD / "package" / DEB)
        theirs = deb_members(self.copy / "build" / "linux" / "package" / DEB)
        self.assertEqual(ours["ctrl"], theirs["ctrl"], "control archives differ")
        self.assertEqual(ours["fsys"], theirs["fsys"], "data archives differ")
        self.assert_names_no_folder(ours["fsys"], "the package's files")

    def test_windows_executable_and_installer(self):
        run(["cmake", "--preset", "windows", "-DORVEL_WERROR=ON", "-DBUILD_TESTING=OFF"], self.copy, self.env)
        run(["cmake", "--build", "--preset", "windows", "-j", self.jobs, "--target", "orvel_installer"], self.copy,
            self.env)
        for name in ("platform/windows/orvel.exe", "orvel-setup-1.0.0.exe"):
            ours = (WINDOWS_BUILD / name).read_bytes()
            theirs = (self.copy / "build" / "windows" / name).read_bytes()
            self.assertTrue(ours == theirs, f"the two {name} differ")
            self.assert_names_no_folder(ours, name)


if __name__ == "__main__":
    LINUX_BUILD, WINDOWS_BUILD = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
