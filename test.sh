#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (CTest).
# With --sanitize: the same built with clang under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, in a build folder of its own; any report fails its test.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case "${1:-}" in
  "")
    build="$here/build-test"
    "$here/scripts/setup.sh" "$build"
    ;;
  --sanitize)
    build="$here/build-sanitize"
    "$here/scripts/setup.sh" --sanitize "$build"
    export ASAN_OPTIONS=detect_leaks=1
    export UBSAN_OPTIONS=print_stacktrace=1
    ;;
  *)
    echo "usage: ./test.sh [--sanitize]" >&2
    exit 2
    ;;
esac
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
