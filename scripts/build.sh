#!/usr/bin/env bash
# Configures and builds one build folder: build.sh FOLDER [--target NAME]... [cmake options...]
# Without --target, builds everything the tests need.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"; shift
targets=()
while [ $# -ge 2 ] && [ "$1" = --target ]; do targets+=(--target "$2"); shift 2; done
cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$folder" -j"$(nproc)" "${targets[@]}"
