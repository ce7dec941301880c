#!/usr/bin/env bash
# Builds everything and runs every test. Each database test starts its own
# private MariaDB from a schema template and stops it when done.
set -euo pipefail
SRC="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QRV_BUILD_DIR:-$SRC/build}"
bash "$SRC/scripts/install-deps.sh"
cmake -S "$SRC" -B "$BUILD" -DQRV_WERROR=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" "$@"
