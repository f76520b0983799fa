"""Runs a Windows program of ours under Wine against the WebView2 runtime
double and returns what the double recorded.

The double (EmbeddedBrowserWebView.dll in <build>/tests/windows/runtime) is
found by the program's loader through WEBVIEW2_BROWSER_EXECUTABLE_FOLDER. It
appends "key<TAB>value" lines to ORVEL_RUNTIME_DOUBLE_LOG and plays the steps
in ORVEL_RUNTIME_DOUBLE_STEPS once the program has navigated."""

import subprocess
import tempfile
from dataclasses import dataclass
from pathlib import Path


def windows_path(path: Path) -> str:
    # Wine maps the whole Unix file system to drive Z:.
    return "Z:" + str(path.resolve()).replace("/", "\\")


def unescape(value: str) -> str:
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value):
            out.append({"\\": "\\", "t": "\t", "r": "\r", "n": "\n"}.get(value[i + 1], value[i + 1]))
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


@dataclass
class Run:
    exit_code: int
    events: list  # (key, value) in the order the double saw them
    stderr: str

    def values(self, key):
        return [value for k, value in self.events if k == key]

    def value(self, key):
        found = self.values(key)
        assert len(found) == 1, f"expected one {key!r}, got {found!r}\nall events: {self.events!r}"
        return found[0]

    def keys(self):
        return [k for k, _ in self.events]


def read_log(log: Path) -> list:
    events = []
    if log.exists():
        for line in log.read_text(encoding="utf-8").splitlines():
            key, _, value = line.partition("\t")
            events.append((key, unescape(value)))
    return events


def start_with_double(wine, build_dir: Path, program: Path, scratch: Path, steps=(), extra_env=None):
    """Starts `program` in `wine` (a started wine_session.WineSession) and
    returns the process and the double's log file, both kept in `scratch`."""
    log = scratch / "double.log"
    steps_file = scratch / "steps.txt"
    steps_file.write_text("".join("\t".join(step) + "\n" for step in steps), encoding="utf-8")
    env = dict(wine.env)
    env.update({
        "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER": windows_path(build_dir / "tests" / "windows" / "runtime"),
        "ORVEL_RUNTIME_DOUBLE_LOG": windows_path(log),
        "ORVEL_RUNTIME_DOUBLE_STEPS": windows_path(steps_file),
    })
    env.update(extra_env or {})
    program = program.resolve()
    process = subprocess.Popen(["wine", str(program)], env=env, cwd=program.parent, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    return process, log


def run_with_double(wine, build_dir: Path, program: Path, steps=(), extra_env=None, timeout=240) -> Run:
    """Runs `program` to its end and returns what the double saw."""
    with tempfile.TemporaryDirectory(prefix="orvel-double-") as scratch:
        process, log = start_with_double(wine, build_dir, program, Path(scratch), steps, extra_env)
        try:
            _, stderr = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()  # a client that never ends is not left behind
            # Wine's own processes may still hold its pipes: end every one.
            subprocess.run(["wineserver", "-k"], env=wine.env, check=False, timeout=60)
            try:
                process.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                pass
            raise AssertionError(f"the program did not end; the double saw: {read_log(log)[-10:]!r}") from None
        return Run(process.returncode, read_log(log), stderr)
