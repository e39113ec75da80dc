#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" --target velmarine
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Aucun affichage graphique n'est disponible (DISPLAY n'est pas défini) : le programme est construit mais ne peut pas s'ouvrir ici."
  echo "Pour le lancer sous Xvfb :  xvfb-run -a $root/build/velmarine"
  exit 1
fi
exec "$root/build/velmarine" "$@"
