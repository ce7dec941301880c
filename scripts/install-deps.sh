#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need,
# and only those that are missing. Safe to run again.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev libgl-dev
  libmariadb-dev libssl-dev libxlsxwriter-dev libqrencode-dev
  # the attachments' PDF preview
  qt6-pdf-dev
  libgtest-dev libgmock-dev
  # capture: libyuv, the pixel benchmark's yardstick
  libyuv-dev
  # the database server program for the tests and the demo: only the binaries,
  # no system service (the project runs private instances)
  mariadb-server-core mariadb-client
  # certificates for the servers' TLS (tests and demo)
  openssl
  # tests: decoders and oracles, PDF and XLSX readers, virtual X server
  zbar-tools python3-segno poppler-utils unzip xvfb xauth
  # a real spreadsheet application that must read the exported sheets
  libreoffice-calc
  # fonts whose metrics the layouts rely on
  fonts-crosextra-carlito fonts-liberation2 fonts-dejavu-core
  # Qt's own Portuguese texts (standard buttons, print preview, file dialogs)
  qt6-translations-l10n
  # the Debian package (cpack's dependency list) and its menu entry's check
  dpkg-dev file desktop-file-utils
  # the schema upgrade script's text handling
  perl
  # spreadsheets: the office with its window system, the SDK that builds the
  # module which drives it, and the Brazilian locale the tests run in
  libreoffice-calc libreoffice-dev locales
)

# The Brazilian locale, generated once.
ensure_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
    $SUDO localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -eq 0 ]; then
  ensure_locale
  echo "install-deps: nothing missing"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || $SUDO apt-get update
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_locale
