#!/usr/bin/env bash
# Fresh machine to the main job: install, build, then run the slip report on the demo company.
# With a usable display vyhost opens the slip report's option form; without one vyhost drives the
# plug-in through host-driven runs (Execute 11) that write the demo slips as one searchable PDF
# and as page pictures of every kind.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
build=${BUILD_DIR:-$here/build}
out=${OUT_DIR:-$here/out}
mkdir -p "$out"

# The demo company is made again when it is missing or was made by a build with another schema
# or demo generator; the marker holds a digest of both. Otherwise it is kept, with the layouts
# and condition schemes saved in it.
db="$out/demo-db"
marker="$db/.demo-version"
version=$(cat "$here/db/schema.sql" "$here/db/DemoData.cpp" | sha256sum | cut -d' ' -f1)
if [ "$(cat "$marker" 2>/dev/null)" != "$version" ]; then
  rm -rf "$db"
  "$build/bin/vyappserver" --init-demo "$db" --vouchers 20 --lines 5
  echo "$version" >"$marker"
  echo "run: demo company created in $db"
fi

# The client folder: its profile, the picture library of the build (JPG and GIF pages) and,
# written by the plug-in, its alert logs (Log/).
client="$out/client"
mkdir -p "$client/C_VYBIN"
cp "$build/C_VYBIN/VyBmpToFile.so" "$client/C_VYBIN/"
printf '[CodePage]\nUICodePage=936\nDBCodePage=936\n' >"$client/TolvaneC.ini"
printf '[Software\\Vyk\\Tolvane]\nClientPath=%s/\nServerPath=%s/\n' "$client" "$client" >"$out/registry.ini"
export VYK_REGISTRY="$out/registry.ini" VYK_DB="sqlite:$db" VYK_SYSCODEPAGE=936
vyhost=("$build/bin/vyhost" --plugin "$build/lib/Tarn52C.so")

display_usable() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    case "$WAYLAND_DISPLAY" in
      /*) [ -S "$WAYLAND_DISPLAY" ] ;;
      *) [ -S "${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$WAYLAND_DISPLAY" ] ;;
    esac && return 0
  fi
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

if display_usable; then
  echo "run: opening the slip report's option form (user DS, company DEMO)"
  exec "${vyhost[@]}" --user DS --company DEMO
fi

# Without a display: one host-driven run per document type of the demo company (the type picks
# the slip layout: receipts on half pages, arrivals on full pages). Kind 4 writes the whole run as
# one searchable PDF, kinds 0 to 3 write every page as a BMP, JPG, GIF and one-picture PDF file.
kinds=(5901 5902 D201 D301 5D01 5D02)
rm -rf "$out/pages" "$out/runs"
mkdir -p "$out/pages" "$out/runs"
script="$out/runs/script.txt"
echo 'Init DS DEMO run 0 ""' >"$script"
for kind in "${kinds[@]}"; do
  echo "Execute 11 [\"$kind\", \"\", \"\", \"\"] 4 \"$out/runs/$kind\" 96" >>"$script"
  for picture in 0 1 2 3; do
    echo "Execute 11 [\"$kind\", \"\", \"\", \"\"] $picture \"$out/pages/$kind-\" 96" >>"$script"
  done
done
echo 'FreeForm' >>"$script"
QT_QPA_PLATFORM=offscreen "${vyhost[@]}" --script "$script" >"$out/runs/vyhost.log"
if grep -q '^Execute = -1' "$out/runs/vyhost.log"; then
  echo "run: a host-driven run failed; see $out/runs/vyhost.log" >&2
  exit 1
fi
# The runs' PDF files, one per document type, joined in the order of the types.
pdfs=()
for kind in "${kinds[@]}"; do pdfs+=("$out/runs/$kind.pdf"); done
qpdf --empty --pages "${pdfs[@]}" -- "$out/slips.pdf"
echo "run: demo slips written to $out/slips.pdf (one searchable PDF) and $out/pages/ ($(ls "$out/pages" | wc -l) page pictures)"
echo "run: to open the option form, run this again where a display is available"
