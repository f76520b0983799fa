#!/usr/bin/env bash
# Builds the dev/test client, the bare WebKitGTK baseline and the bridge
# benchmark, and prints every performance figure with its ratio in one table
# (bench/linux_bench_table.py). Chromium is needed only here, so it is
# installed here rather than by the test set-up. The dev server binds a fixed
# port: on a shared machine run this in its own network namespace
#   unshare -n sh -c 'ip link set lo up && bench/run_linux_bench.sh'
# Arguments go to linux_bench_table.py (--runs N, --bridge-rounds N).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
if ! command -v chromium >/dev/null; then
  sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -q --no-install-recommends chromium
fi
cmake --preset linux-dev
cmake --build --preset linux-dev -j 2 --target orvel
cmake --preset linux
cmake --build --preset linux -j 2 --target orvel_bare_webview orvel_bridge_roundtrip_bench
exec python3 bench/linux_bench_table.py "$@"
