#!/usr/bin/env bash
# Sets up, builds and runs the client.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
cmake --preset linux
cmake --build --preset linux -j "$(nproc)" --target orvel
exec ./build/linux/platform/linux/orvel
