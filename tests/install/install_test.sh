#!/usr/bin/env bash
# The installed program and its Debian package:
#   install_test.sh SOURCE_DIR BUILD_DIR
# installs into a scratch prefix and checks the layout, the menu entry, that
# no installed file names the checkout or the build tree, and that
# `cpack -G DEB` makes the package with its files and dependencies.
set -euo pipefail
SRC="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
check() { if "$@"; then echo "ok: $*"; else echo "FAILED: $*"; failures=$((failures + 1)); fi; }
need() {
  if ! command -v "$1" >/dev/null; then
    if [ "${CI:-}" = true ]; then echo "FAILED: $1 is missing"; exit 1; fi
    echo "skipped: $1 is missing"; exit 0
  fi
}
need desktop-file-validate
need dpkg-shlibdeps
need cpack

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
for f in bin/quorvane lib/quorvane/qrv_sheet_uno.so share/applications/quorvane.desktop \
         share/icons/hicolor/256x256/apps/quorvane.png share/doc/quorvane/quorvane.conf.example \
         share/quorvane/upgrade-schema.sh share/quorvane/db/01-socios2.sql; do
  check test -s "$PREFIX/$f"
done
check test -x "$PREFIX/bin/quorvane"
check desktop-file-validate "$PREFIX/share/applications/quorvane.desktop"
check grep -qx 'Categories=Office;' "$PREFIX/share/applications/quorvane.desktop"
check grep -q '^Comment=.*sindicato' "$PREFIX/share/applications/quorvane.desktop"
# Nothing installed names a folder of the checkout or of the build tree
# (templates, schema files and pictures are inside the program).
for path in "$SRC" "$BUILD"; do
  check test -z "$(grep -rlF "$path" "$PREFIX" || true)"
done

# The package.
PKG="$WORK/pkg"
mkdir -p "$PKG"
(cd "$PKG" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$PKG" >"$PKG/cpack.log" 2>&1) || { cat "$PKG/cpack.log"; exit 1; }
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")"
deb="$PKG/quorvane_${version}_amd64.deb"
check test -f "$deb"
contents="$(dpkg-deb -c "$deb")"
check grep -q ' \./usr/bin/quorvane$' <<<"$contents"
check grep -q ' \./usr/share/applications/quorvane\.desktop$' <<<"$contents"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
check grep -q 'libqt6core6' <<<"$depends"
check grep -q 'libqt6widgets6' <<<"$depends"
check grep -q 'libmariadb3' <<<"$depends"
recommends="$(dpkg-deb -f "$deb" Recommends)"
check grep -q 'libreoffice-calc' <<<"$recommends"
check grep -q 'qt6-translations-l10n' <<<"$recommends"

echo "install_test: $failures failure(s)"
[ "$failures" = 0 ]
