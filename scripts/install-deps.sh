#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need,
# and only those that are missing. Safe to run again.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev libgl-dev
  libmariadb-dev libssl-dev libxlsxwriter-dev libqrencode-dev
  libgtest-dev libgmock-dev
  # database server for the tests and the demo (a private instance, never the system one)
  mariadb-server mariadb-client
  # tests: decoders and oracles, PDF and XLSX readers, virtual X server
  zbar-tools python3-segno poppler-utils unzip xvfb xauth
  # fonts whose metrics the layouts rely on
  fonts-crosextra-carlito fonts-liberation2 fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: nothing missing"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "install-deps: installing ${missing[*]}"
# Packaged services (mariadb-server) must not be started system-wide by the
# install: the project runs its own private server. A policy file of our own
# is put in place for the install only; an existing one is left untouched.
policy_added=0
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod +x /usr/sbin/policy-rc.d
  policy_added=1
fi
cleanup() { if [ "$policy_added" = 1 ]; then $SUDO rm -f /usr/sbin/policy-rc.d; fi; }
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || $SUDO apt-get update
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
