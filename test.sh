#!/usr/bin/env bash
# Builds the Debug tree in build/ and runs every test. Arguments after "--" go to ctest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

usage() {
    echo "usage: ./test.sh [-- CTEST-ARGUMENTS...]"
}

ctest_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --) shift; ctest_args=("$@"); break ;;
        -h|--help) usage; exit 0 ;;
        *) echo "test.sh: unknown option '$1'" >&2; usage >&2; exit 2 ;;
    esac
done

packages=(qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev cmake ninja-build g++
          poppler-utils fonts-liberation postgresql-15)

# Installs, quietly, only the Debian packages that are missing.
install_missing() {
    local missing=() package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "${0##*/}: missing Debian packages: ${missing[*]} (install them as root)" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing ${missing[*]} ..."
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

install_missing "${packages[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build

export QT_QPA_PLATFORM=offscreen
cd build
exec ctest --output-on-failure "${ctest_args[@]}"
