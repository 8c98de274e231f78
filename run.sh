#!/usr/bin/env bash
# Builds the module (Release) and starts it on the demo database, which is created on first use.
# Extra arguments go to korva-host.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

packages=(qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev libpq-dev cmake ninja-build g++
          poppler-utils fonts-liberation)

source scripts/install-missing.sh

install_missing "${packages[@]}"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release

korva_sql=build-release/host/korva-sql/korva-sql
korva_host=build-release/host/korva-host/korva-host
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/korva"
database="$data_dir/demo.sqlite"

if [ ! -f "$database" ]; then
    mkdir -p "$data_dir"
    echo "Creating the demo database $database ..."
    "$korva_sql" --database "sqlite:$database" --create-schema --load-demo
fi

if [ -x "$korva_host" ]; then
    exec "$korva_host" --database "sqlite:$database" "$@"
fi

cat <<INFO

The demo database is ready: $database
The desktop host (korva-host) is not built yet; query the data with korva-sql, e.g.:

  $korva_sql --database sqlite:$database \\
      "SELECT codigo_ficha_tecnica, tipo, descricao FROM korva_pcp.ficha_tecnica ORDER BY codigo_ficha_tecnica" | head

See '$korva_sql --help' for every option.
INFO
if [ $# -gt 0 ]; then
    echo "(arguments ignored until korva-host exists: $*)"
fi
