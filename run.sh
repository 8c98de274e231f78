#!/usr/bin/env bash
# Builds the module (Release) and starts it on the demo database, which is created on first use.
# Extra arguments go to korva-host.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

packages=(qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev libpq-dev cmake ninja-build g++
          poppler-utils fonts-liberation qt6-translations-l10n)

source scripts/install-missing.sh

install_missing "${packages[@]}"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only what is started: the host, the module it loads and the tool that makes the database.
cmake --build build-release --target korva-host fichatecnica korva-sql

korva_sql=build-release/host/korva-sql/korva-sql
korva_host=build-release/host/korva-host/korva-host
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/korva"
database="$data_dir/demo.sqlite"

if [ ! -f "$database" ]; then
    mkdir -p "$data_dir"
    echo "Creating the demo database $database ..."
    "$korva_sql" --database "sqlite:$database" --create-schema --load-demo
fi

exec "$korva_host" --database "sqlite:$database" "$@"
