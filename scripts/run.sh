#!/usr/bin/env bash
# Fresh machine to the main job: install, build, then run what works end to end today.
# The option form and the slip report are not built yet, so the plug-in cannot print; the job
# creates the demo company database and renders sample return slips through the report engine
# to a PDF file.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
build=${BUILD_DIR:-$here/build}
out=${OUT_DIR:-$here/out}
mkdir -p "$out"

if [ ! -e "$out/demo-db" ]; then
  "$build/bin/vyappserver" --init-demo "$out/demo-db" --vouchers 20 --lines 5
fi
echo "run: demo company database in $out/demo-db (serve it with: $build/bin/vyappserver --listen 127.0.0.1:2110 --db sqlite:$out/demo-db)"

QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bin/vyreportdemo" "$out/slips.pdf"
echo "run: sample return slips written to $out/slips.pdf (the plug-in cannot print yet; this is the report engine on sample data)"
