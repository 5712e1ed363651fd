#!/usr/bin/env bash
# Installs what the build needs and is missing (Debian), then configures and builds into the
# folder given: the targets named after it, or everything.
#   setup.sh [--clang | --sanitize] BUILD [TARGET...]
# --clang builds with clang, without optimisation or debug information (a check that clang takes
# the code); --sanitize with clang under AddressSanitizer and UndefinedBehaviorSanitizer, stopping
# at the first report of either.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
compiler=gcc
case "${1:-}" in
  --clang) compiler=clang; shift ;;
  --sanitize) compiler=sanitize; shift ;;
esac
build=${1:-"$here/build"}
shift || true
targets=("$@")

packages=(g++ cmake ninja-build qt6-base-dev qt6-serialport-dev libgtest-dev binutils poppler-utils)
configure=()
case "$compiler" in
  clang)
    packages+=(clang-14)
    configure+=(-DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=None)
    ;;
  sanitize)
    packages+=(clang-14 libclang-rt-14-dev)
    configure+=(-DCMAKE_CXX_COMPILER=clang++-14
      "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S "$here" -B "$build" -G Ninja "${configure[@]}" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$build" --target "${targets[@]}"
else
  cmake --build "$build"
fi
