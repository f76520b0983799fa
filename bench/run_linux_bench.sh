#!/usr/bin/env bash
# Builds the dev/test client and compares it with Chromium --app on the dev
# chat page (bench/linux_client_vs_chromium.py). Chromium is needed only
# here, so it is installed here rather than by the test set-up.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
if ! command -v chromium >/dev/null; then
  sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -q --no-install-recommends chromium
fi
cmake --preset linux-dev
cmake --build --preset linux-dev -j 2 --target orvel
exec python3 bench/linux_client_vs_chromium.py "$@"
