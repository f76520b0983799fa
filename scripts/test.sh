#!/usr/bin/env bash
# Sets up, builds and runs every test tier. CI runs exactly this.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh

# Every command a tier calls, with the package that provides it: a missing
# one stops the run here, by name, rather than halfway through a tier.
missing=""
while read -r command package; do
  command -v "$command" >/dev/null || missing="$missing\n  $command (Debian package $package)"
done <<'COMMANDS'
cmake cmake
ninja ninja-build
g++ g++
pkg-config pkg-config
clang clang
x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
x86_64-w64-mingw32-windres binutils-mingw-w64-x86-64
dpkg-source dpkg-dev
python3 python3
node nodejs
wine wine
wineserver wine64
Xvfb xvfb
openbox openbox
xdotool xdotool
xprop x11-utils
xwininfo x11-utils
wmctrl wmctrl
dbus-daemon dbus-daemon
dbus-monitor dbus-bin
dbus-send dbus-bin
dunst dunst
dunstctl dunst
import imagemagick
convert imagemagick
identify imagemagick
openssl openssl
setpriv util-linux
git git
makensis nsis
cpack cmake
dpkg-deb dpkg
dpkg-query dpkg
dpkg-shlibdeps dpkg-dev
gzip gzip
lintian lintian
desktop-file-validate desktop-file-utils
appstreamcli appstream
apt-get apt
COMMANDS
if [ -n "$missing" ]; then
  printf 'test: these commands are missing after set-up; add their packages to scripts/packages.txt:%b\n' "$missing" >&2
  exit 1
fi

jobs="$(nproc)"
tier() { echo; echo "==== $* ===="; }

tier "unit tests (linux preset, warnings as errors)"
cmake --preset linux -DORVEL_WERROR=ON
cmake --build --preset linux -j "$jobs"
ctest --preset linux -j "$jobs"

tier "unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset linux-asan -DORVEL_WERROR=ON
cmake --build --preset linux-asan -j "$jobs"
ctest --preset linux-asan -j "$jobs"

tier "fuzzing (libFuzzer under ASan/UBSan): local origin 60 s, page messages 40 s, URL classifier, label glob, versions 20 s each"
# Fails on any crash, sanitizer report, leak or broken rule; the input that
# found it is left in build/fuzz/artifacts/.
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
mkdir -p build/fuzz/artifacts
fuzz() {  # target, seconds
  mkdir -p "build/fuzz/corpus/$1"
  "build/fuzz/tests/fuzz/orvel_$1_fuzz" -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/$1-" "build/fuzz/corpus/$1" "tests/fuzz/seeds/$1" \
    > "build/fuzz/$1.log" 2>&1 || { tail -n 60 "build/fuzz/$1.log"; echo "fuzzing $1 found a fault"; exit 1; }
  echo "$1: $(grep -E '^stat::number_of_executed_units' "build/fuzz/$1.log" | awk '{print $2}') executions, no findings"
}
fuzz local_origin 60
fuzz page_message 40
fuzz url_origin 20
fuzz label_pattern 20
fuzz semver 20

tier "windows: cross build, executable checks, Windows unit tests and orvel.exe under Wine"
cmake --preset windows -DORVEL_WERROR=ON
cmake --build --preset windows -j "$jobs"
python3 tools/make_logo.py build/windows/orvel-logo.png
cmp build/windows/orvel-logo.png resources/orvel-logo.png  # the committed logo is the generator's
/usr/bin/python3 tests/windows/check_pe.py build/windows/platform/windows/orvel.exe resources/orvel-logo.png
/usr/bin/python3 tests/windows/test_under_wine.py build/windows build/windows/screenshots
/usr/bin/python3 tests/windows/test_installer.py build/windows build/windows/screenshots
/usr/bin/python3 tests/windows/orvel_webview_test.py build/windows  # the web view on the runtime double
node tests/windows/transport_webview2_test.js  # the page side of the WebView2 bridge transport

tier "packages: desktop files, the Debian package (lintian, installed, started from PATH, removed), reproducible builds"
desktop-file-validate build/linux/packaging/linux/com.orvel.chat.desktop
appstreamcli validate --no-net build/linux/packaging/linux/com.orvel.chat.metainfo.xml
cpack --config build/linux/CPackConfig.cmake
deb=build/linux/package/orvel_1.0.0_amd64.deb
ls -l "$deb" build/windows/orvel-setup-1.0.0.exe
lintian --fail-on error,warning --info "$deb"
sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall "./$deb"
python3 tests/packaging/test_installed_package.py build/linux/screenshots/installed-package.png \
  || { sudo_if_needed apt-get remove -y -q orvel; exit 1; }
sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q orvel
python3 tests/packaging/test_reproducible.py build/linux build/windows

tier "end-to-end: the Linux client (dev/test build) under Xvfb + openbox against the dev chat server"
cmake --preset linux-dev -DORVEL_WERROR=ON
cmake --build --preset linux-dev -j "$jobs" --target orvel
# The same client under ASan/UBSan, for the close after the recovery limit.
cmake --preset linux-dev-asan -DORVEL_WERROR=ON
cmake --build --preset linux-dev-asan -j "$jobs" --target orvel
python3 tests/e2e/run_e2e.py
