#!/usr/bin/env bash
# Installs what building Torvale needs on Debian 12, when it is missing.
# As root it runs apt-get itself; otherwise it prints the line to run and stops.
set -euo pipefail

# libbenchmark-dev (the benchmarks) is optional: the build leaves the benchmarks out without it.
packages=(cmake make g++ qt6-base-dev libqt6sql6-sqlite fonts-dejavu-core)
if [ "${TORVALE_WITH_XVFB:-0}" = 1 ]; then
  packages+=(xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Torvale needs these packages: ${missing[*]}"
  echo "Install them with:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q "${missing[@]}"
