#!/usr/bin/env bash
# Sets up, builds and runs every test tier. CI runs exactly this.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh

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
