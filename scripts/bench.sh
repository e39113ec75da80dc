#!/usr/bin/env bash
# Builds in release mode and prints the medians the project tracks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build-bench"
"$root/scripts/build.sh" "$build" --target velmarine --target benchmarks -DCMAKE_BUILD_TYPE=Release
export QT_QPA_PLATFORM=offscreen

median_ms() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.1f", m/1000000}'; }
time_runs() { # time_runs N command...
  local n="$1"; shift
  for _ in $(seq "$n"); do
    local t0; t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; echo $(( $(date +%s%N) - t0 ))
  done
}

# Start-up to the shown main window: a set-up program folder, a script that quits at once.
sandbox="$(mktemp -d)"; trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config/CORVANE" "$sandbox/work"/{DATA,CONFIG,DOCUMENTS,MODELES} "$sandbox/home/APPS" "$sandbox/run"
printf '[VELMARINE]\r\nDOSSIER_TRAVAIL=%s\r\nDossier de Travail=%s\r\n' "$sandbox/work" "$sandbox/work" > "$sandbox/config/CORVANE/VELMARINE.ini"
printf '[VELMARINE]\r\nVERSION=%s\r\n' "$(sed -n 's/^project(velmarine VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" > "$sandbox/home/velmarine.ini"
printf 'quit\n' > "$sandbox/quit.txt"
export VELMARINE_HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" VELMARINE_LOCK_DIR="$sandbox/run"
# Both programs on one offscreen screen of a laptop's size (Qt's default offscreen screen is
# 800 x 600, smaller than the main window, which would then be measured shrinking its content).
printf '{ "screens": [ { "name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpiX": 96, "logicalDpiY": 96 } ] }\n' > "$sandbox/screen.json"
export QT_QPA_PLATFORM="offscreen:configfile=$sandbox/screen.json"
"$build/velmarine" --script "$sandbox/quit.txt" >/dev/null 2>&1 # warm the caches
program=$(time_runs 21 "$build/velmarine" --script "$sandbox/quit.txt" | median_ms)
minimal=$(time_runs 21 "$build/bench/bench_minimal_qt" | median_ms)
echo "start-up to the main window and scripted quit: median ${program} ms (minimal Qt Widgets program with one label: ${minimal} ms, ratio $(awk -v a="$program" -v b="$minimal" 'BEGIN{printf "%.2f", a/b}'), aim 1.3 or less)"

# The same with a practice's first-name list of 50,000 names (aim: under 100 ms more).
awk 'BEGIN { srand(7); for (i = 0; i < 50000; i++) { n = ""; for (k = 0; k < 7; k++) n = n sprintf("%c", 65 + int(rand() * 26)); printf "%s%d\r\n", n, i } }' > "$sandbox/work/CONFIG/PRENOMS.TXT"
with_names=$(time_runs 21 "$build/velmarine" --script "$sandbox/quit.txt" | median_ms)
rm -f "$sandbox/work/CONFIG/PRENOMS.TXT"
without_names=$(time_runs 21 "$build/velmarine" --script "$sandbox/quit.txt" | median_ms)
echo "start-up with 50,000 first names: median ${with_names} ms, without ${without_names} ms: the list adds $(awk -v a="$with_names" -v b="$without_names" 'BEGIN{printf "%.1f", a-b}') ms (aim under 100)"
export QT_QPA_PLATFORM=offscreen

# Benchmarks written as programs.
for b in "$build"/bench/bench_*; do
  case "$(basename "$b")" in bench_minimal_qt*) continue ;; esac
  if [ -f "$b" ] && [ -x "$b" ]; then "$b"; fi
done
