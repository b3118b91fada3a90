#!/usr/bin/env bash
# Runs every scene generator on a copy of the tree and fails when a generated file under
# assets/ differs from the committed one: a generator was edited but not run, or a level was
# marked ready without the menu's and results scene's level lists following.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp -r "$root/assets" "$work/assets"
cp -r "$root/scripts/levels" "$work/scripts/levels"
cd "$work"
# Templates first, then the levels, then the scenes that list the levels.
for gen in runners obstacles level1 level2 level3 level4 level5 level6 level7 level8 level9 \
           results menu cup; do
  python3 "scripts/levels/$gen.py" >/dev/null
done
if ! diff -r -q "$root/assets" "$work/assets"; then
  echo "check_generated: the files above differ from what scripts/levels/ writes; run the generators and commit both" >&2
  exit 1
fi
echo "check_generated: every generated file matches its generator"
