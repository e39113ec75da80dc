#!/usr/bin/env bash
# Times the test command (scripts/test.sh) on the committed tree, each phase and in all: first
# from a fresh clone with an empty compiler cache (a machine that never built the project), then
# from another fresh clone with the cache the first run filled (a machine that built it before,
# as CI on a developer's machine). The machine's own cache is left alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
export CCACHE_DIR="$work/ccache"
"$root/scripts/install-deps.sh"
for run in "empty cache" "filled cache"; do
  clone="$work/clone-${run// /-}"
  git clone -q "$root" "$clone"
  TIMEFORMAT='%R %U %S'
  if ! { time "$clone/scripts/test.sh" >"$work/log" 2>&1; } 2>"$work/time"; then
    tail -40 "$work/log"; echo "the test command failed ($run)"; exit 1
  fi
  grep '^== time:' "$work/log" | sed "s/^== time: \(.*\) ==$/$run: \1/"
  read -r wall user sys <"$work/time"
  awk -v r="$run" -v w="$wall" -v u="$user" -v s="$sys" \
    'BEGIN{printf "%s: test command %.1f min on %d cores, %.0f CPU-seconds\n", r, w/60, '"$(nproc)"', u+s}'
done
