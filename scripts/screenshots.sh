#!/usr/bin/env bash
# Screenshots of the main window for docs/screens/, under Xvfb with a scripted session:
# 1366 x 768 with the serum frame shown, and 1920 x 1080 at 200 % scaling.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="$root/build/velmarine"
out="$root/docs/screens"
mkdir -p "$out"

shot() { # width height scale file
  local sandbox
  sandbox="$(mktemp -d)"
  mkdir -p "$sandbox/home" "$sandbox/config/CORVANE" "$sandbox/work" "$sandbox/run"
  printf '[VELMARINE]\r\nDossier de travail=%s\r\nStartUp_MODE=Faux\r\n' "$sandbox/work" \
    > "$sandbox/config/CORVANE/VELMARINE.ini"
  cat > "$sandbox/session.txt" <<SCRIPT
answer ok
answer ok
answer ok
set Nom MARTIN
set Prenom CLAIRE
set dt_DDN 15/03/1990
set sb_CN 16
click button_sero
set rr_MS 1000
# a few turns of the event loop for the window to take its new size
dump rr_RI
dump rr_RI
dump rr_RI
grab $out/$4
SCRIPT
  VELMARINE_HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
  VELMARINE_LOCK_DIR="$sandbox/run" VELMARINE_FAKE_NOW="15/06/2026 10:00:00" QT_SCALE_FACTOR="$3" \
    xvfb-run -a -s "-screen 0 ${1}x${2}x24" "$exe" --script "$sandbox/session.txt" || true
  rm -rf "$sandbox"
}

shot 1366 768 1 main-1366x768-serum.png
shot 1920 1080 2 main-1920x1080-200pc.png
ls -l "$out"
