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

# The installed program at work, against a private server holding the demo
# union: with the checkout and the build tree hidden (a mount namespace lays
# an empty folder over them; where none can be made they stay in place, and
# only the check above vouches for the program), it logs in, takes a dues
# payment and shows the receipt's preview, driven by the test's plugin.
ME="$(id -un)"
RUN="$WORK/run"
cp -a "$BUILD/db-template/data" "$WORK/data"
bash "$SRC/scripts/mariadb.sh" start "$WORK/data" "$RUN" none
trap 'bash "$SRC/scripts/mariadb.sh" kill "$RUN"; rm -rf "$WORK"' EXIT
client() { mariadb --no-defaults --socket="$RUN/mysqld.sock" -u "$ME" "$@"; }
secret() { head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20; }
db_password="$(secret)"; key="$(secret)"; master_password="$(secret)"
client <<SQL
CREATE USER 'socios'@'localhost' IDENTIFIED BY '$db_password';
GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES, LOCK TABLES ON SOCIOS2.* TO 'socios'@'localhost';
GRANT SELECT, INSERT, UPDATE, DELETE ON COMUM.* TO 'socios'@'localhost';
GRANT SELECT, INSERT, UPDATE, DELETE ON Portal.* TO 'socios'@'localhost';
SQL
{ printf "SET @demo_key='%s', @demo_password='%s';\n" "$key" "$master_password"; cat "$SRC/db/demo/demo-union.sql"; } | client
mkdir -p "$WORK/home" "$WORK/plugins"
cp -a "$BUILD/tests/install/plugins/generic" "$WORK/plugins/"
(umask 077; cat >"$WORK/quorvane.conf" <<CONF
[database]
defaultServer=localhost
user=socios
password=$db_password
socket=$RUN/mysqld.sock

[security]
passwordKey=$key
accessCode=$(secret)
cardCheckKey=$(secret)

[federation]
siteHost=localhost
portalHost=localhost
cardCheckHost=localhost
webSystemHost=localhost
state=TV
CONF
)
pagamentos() { client -N -e "SELECT COUNT(*) FROM SOCIOS2.FINANCEIRO"; }
antes="$(pagamentos)"
run_program=(env -i PATH=/usr/bin:/bin HOME="$WORK/home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
  QRV_CONFIG="$WORK/quorvane.conf" QT_PLUGIN_PATH="$WORK/plugins" QT_QPA_GENERIC_PLUGINS=qrvroteiro
  QRV_ROTEIRO_SINDICATO=42 QRV_ROTEIRO_USUARIO=master QRV_ROTEIRO_SENHA="$master_password"
  QRV_ROTEIRO_SOCIO="JOÃO CARLOS" timeout 150 "$PREFIX/bin/quorvane")
hide="mount -t tmpfs -o size=1m qrv-hidden '$SRC' && mount -t tmpfs -o size=1m qrv-hidden '$BUILD' 2>/dev/null; true"
mkdir -p "$WORK/probe"
if [ "$(id -u)" = 0 ] && unshare -m --propagation private mount -t tmpfs -o size=1m qrv-probe "$WORK/probe" 2>/dev/null; then
  echo "the checkout and the build tree are hidden from the program"
  (cd "$WORK" && unshare -m --propagation private sh -c "$hide"' && test ! -e "$0/CMakeLists.txt" && exec "$@"' "$SRC" \
     "${run_program[@]}") >"$WORK/program.log" 2>&1 || true
else
  echo "no mount namespace here: the program runs with the checkout in place"
  (cd "$WORK" && "${run_program[@]}") >"$WORK/program.log" 2>&1 || true
fi
sed 's/^/  program: /' "$WORK/program.log" | grep -v 'XDG_RUNTIME_DIR\|propagateSizeHints' || true
check grep -q '^roteiro: acesso: ' "$WORK/program.log"
check grep -q '^roteiro: recibo na tela: [1-9]' "$WORK/program.log"
check test "$(pagamentos)" -gt "$antes"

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
