#!/usr/bin/env bash
# Renders the README's pictures of the list and of the sheet editor offscreen, from a
# fresh demo database, into docs/. Run from anywhere; builds what it needs (Release).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target korva-host fichatecnica korva-sql

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
database="sqlite:$scratch/demo.sqlite"
build-release/host/korva-sql/korva-sql --database "$database" --create-schema --load-demo --size 300 >/dev/null
QT_QPA_PLATFORM=offscreen build-release/host/korva-host/korva-host --database "$database" --screenshots docs
echo "docs/lista.png and docs/editor.png written"
