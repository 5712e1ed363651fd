#!/usr/bin/env bash
# Builds and starts Quorvia. With --sim, a simulated board is started first and linked as the
# configured comm port, so that the program can be tried without hardware; every other option
# goes to the simulated board (for instance --fault 3).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$here/build"
usage="usage: ./run.sh [--sim [boardsim options, see boardsim --help]]"
sim=0
sim_args=()
for arg in "$@"; do
  case "$arg" in
    --sim) sim=1 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) sim_args+=("$arg") ;;
  esac
done
if [ "$sim" -eq 0 ] && [ ${#sim_args[@]} -gt 0 ]; then
  echo "options for the simulated board need --sim ($usage)" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Quorvia is a desktop program and needs a graphical display: start it from a desktop session" >&2
  echo "(or under a virtual one, for instance: xvfb-run ./run.sh)." >&2
  exit 1
fi

"$here/scripts/setup.sh" "$build" quorvia boardsim
app="$build/shell/quorvia"
install_dir=$(dirname "$app")

if [ "$sim" -eq 1 ]; then
  port=1
  cfg=$(find "$install_dir" -maxdepth 2 -ipath "*/support/rsport.cfg" 2>/dev/null | head -n 1)
  if [ -n "$cfg" ]; then
    p=$(head -n 1 "$cfg" | cut -d, -f1 | tr -dc '0-9')
    [ -n "$p" ] && [ "$p" -ge 1 ] && [ "$p" -le 99 ] && port=$p
  fi
  mkdir -p "$install_dir/support"
  out=$(mktemp)
  "$build/tools/boardsim/boardsim" --link "$install_dir/support/COM$port" "${sim_args[@]}" >"$out" &
  sim_pid=$!
  trap 'kill $sim_pid 2>/dev/null || true; rm -f "$out"' EXIT
  for _ in $(seq 50); do [ -s "$out" ] && break; kill -0 $sim_pid 2>/dev/null || break; sleep 0.1; done
  device=$(head -n 1 "$out")
  [ -n "$device" ] || { echo "The simulated board did not start (boardsim --help lists its options)." >&2; exit 1; }
  echo "Simulated board on $device, linked as COM$port"
fi

"$app"
