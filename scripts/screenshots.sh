#!/usr/bin/env bash
# Renders every finished scene of the build settings under Xvfb into build/screenshots/
# and fails when one of them shows nothing. Scenes marked "ready": false are still being built.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/screenshots
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
python3 - <<'PY' > "$out/scenes.txt"
import json
for s in json.load(open("assets/build_settings.json"))["scenes"]:
    print(s["index"], s["name"], "ready" if s.get("ready", True) else "unfinished")
PY
status=0
while read -r index name state; do
  if [ "$state" != ready ]; then
    echo "screenshots: $index $name: unfinished, skipped"
    continue
  fi
  if ! xvfb-run -a -s "-screen 0 1280x720x24" build/partyrun screenshot --scene "$index" --at 6 \
       --out "$out/$index-$name.png" --data-dir "$data" --require-content; then
    status=1
  fi
done < "$out/scenes.txt"
exit $status
