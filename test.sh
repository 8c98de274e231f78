#!/usr/bin/env bash
# Builds the Debug tree in build/ and runs every test, the PostgreSQL suites on a private
# cluster that lives only as long as this script; a test that cannot run fails (KORVA_REQUIRE_ALL).
# Arguments after "--" go to ctest.
#   --sanitize  the same suite built with AddressSanitizer and UBSan, in build-asan/
#   --fuzz      each fuzz target for KORVA_FUZZ_SECONDS (default 60), built with clang in build-fuzz/
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

usage() {
    echo "usage: ./test.sh [--sanitize | --fuzz] [-- CTEST-ARGUMENTS...]"
}

mode=tests
ctest_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) mode=sanitize; shift ;;
        --fuzz) mode=fuzz; shift ;;
        --) shift; ctest_args=("$@"); break ;;
        -h|--help) usage; exit 0 ;;
        *) echo "test.sh: unknown option '$1'" >&2; usage >&2; exit 2 ;;
    esac
done

packages=(qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev libpq-dev cmake ninja-build g++
          poppler-utils fonts-liberation qt6-translations-l10n postgresql-15)

source scripts/install-missing.sh

if [ "$mode" = fuzz ]; then
    install_missing "${packages[@]}" clang libclang-rt-14-dev
    source scripts/run-fuzzers.sh
    run_fuzzers "${KORVA_FUZZ_SECONDS:-60}"
    exit 0
fi

install_missing "${packages[@]}"

build_dir=build
cmake_args=()
if [ "$mode" = sanitize ]; then
    build_dir=build-asan
    cmake_args=(-DKORVA_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir"

# The private PostgreSQL cluster: a temporary folder, its Unix socket in there, no TCP
# port. initdb refuses root, so as root the cluster belongs to the postgres user.
pg_dir=""
pg_bin=""
as_cluster_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop_postgres() {
    [ -n "$pg_dir" ] || return 0
    if [ -f "$pg_dir/data/postmaster.pid" ]; then
        as_cluster_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -m fast -w -t 60 stop >/dev/null 2>&1 ||
            as_cluster_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$pg_dir"
    pg_dir=""
}
trap stop_postgres EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

start_postgres() {
    pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$pg_bin" ] || [ ! -x "$pg_bin/initdb" ]; then
        echo "test.sh: PostgreSQL server programs not found (Debian package postgresql-15)" >&2
        exit 1
    fi
    pg_dir=$(mktemp -d /tmp/korva-pg.XXXXXX)
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$pg_dir"
    fi
    # C collation: text sorts by its bytes, as on SQLite and Oracle's binary sort.
    if ! as_cluster_owner "$pg_bin/initdb" -D "$pg_dir/data" --auth=trust --username=postgres \
            --encoding=UTF8 --locale=C >"$pg_dir/initdb.log" 2>&1; then
        cat "$pg_dir/initdb.log" >&2
        exit 1
    fi
    # A throw-away cluster: nothing needs to survive a crash. No autovacuum: statistics and
    # free space change only through what the tests do, so a plan is the same on every run.
    if ! as_cluster_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -t 60 \
            -o "-k $pg_dir -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c autovacuum=off" \
            start >/dev/null; then
        cat "$pg_dir/server.log" >&2
        exit 1
    fi
    as_cluster_owner "$pg_bin/createdb" -h "$pg_dir" -U postgres korva_test
    export KORVA_TEST_POSTGRES="postgresql://postgres@/korva_test?host=$pg_dir"
    echo "PostgreSQL test cluster running in $pg_dir"
}

start_postgres

export QT_QPA_PLATFORM=offscreen
# Every suite must run here: a test that cannot (no server, a tool missing) fails instead of skipping.
export KORVA_REQUIRE_ALL=1
(cd "$build_dir" && ctest --output-on-failure "${ctest_args[@]}")
