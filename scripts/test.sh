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

# The frame grabber's test program again, under ThreadSanitizer (a small
# build of its own).
TSAN_BUILD="${BUILD}-tsan"
cmake -S "$SRC/capture/tests/tsan" -B "$TSAN_BUILD" >/dev/null
cmake --build "$TSAN_BUILD" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$TSAN_BUILD/capture_grabber_tsan"
