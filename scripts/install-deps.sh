#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12 (as root, or through sudo).
set -euo pipefail
packages=(cmake g++ make ccache mold qt6-base-dev qt6-pdf-dev libgl1-mesa-dev xvfb xauth fonts-dejavu-core qt6-translations-l10n desktop-file-utils appstream dpkg-dev file shared-mime-info man-db libxml2-utils qtkeychain-qt6-dev python3-aiosmtpd openssl)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
