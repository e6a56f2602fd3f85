#!/usr/bin/env bash
# Configures and builds the tree into build/ (or $BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
edition=${TARN52_EDITION:-full}
export CCACHE_BASEDIR=$here
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DTARN52_EDITION="$edition" "$@"
cmake --build "$build" -j "${JOBS:-$(nproc)}"
