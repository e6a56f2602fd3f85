#!/usr/bin/env bash
# Fresh machine to the main job: install, build, run the newest thing that works end to end.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
build=${BUILD_DIR:-$here/build}
echo "run: the plug-in cannot print yet; running the platform core checks instead"
QT_QPA_PLATFORM=offscreen "$build/bin/test_platform_core"
