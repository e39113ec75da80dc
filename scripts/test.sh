#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a normal build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure. Prints how long
# each phase took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
phase_start=$SECONDS
phase() { # phase NAME: the time since the previous phase ended
  echo "== time: $1 $((SECONDS - phase_start)) s =="
  phase_start=$SECONDS
}
"$root/scripts/install-deps.sh"
phase "packages"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

echo "== build and tests =="
"$root/scripts/build.sh" "$root/build"
phase "build"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")
phase "tests"

echo "== build and tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$root/scripts/build.sh" "$root/build-asan" -DVELMARINE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
phase "sanitizer build"
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs")
phase "sanitizer tests"
echo "all tests passed"
