# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it (quorvane_<version>_amd64.deb):
#
#   bin/quorvane                              the program (templates, schema
#                                             files and icon are inside it)
#   lib/quorvane/qrv_sheet_uno.so             the office calls, loaded when a
#                                             sheet is exported
#   share/applications/quorvane.desktop       the menu entry
#   share/icons/hicolor/256x256/apps/         its icon
#   share/doc/quorvane/quorvane.conf.example  the machine settings' template
#   share/quorvane/upgrade-schema.sh, db/     the server's schema and its
#                                             upgrade, for the administrator
include(GNUInstallDirs)

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET qrv_sheet_uno)
  install(TARGETS qrv_sheet_uno LIBRARY DESTINATION lib/quorvane)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvane.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvane.conf.example DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/upgrade-schema.sh DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvane)
file(GLOB QRV_INSTALLED_SCHEMA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/db/[0-9][0-9]-*.sql)
install(FILES ${QRV_INSTALLED_SCHEMA} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvane/db)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Administração dos sindicatos de trabalhadores rurais")
set(CPACK_PACKAGE_DESCRIPTION
  "Sócios, mensalidades, fluxo de caixa, cartões, fotos, relatórios e planilhas dos sindicatos de uma federação, contra o servidor MariaDB central da federação.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvane <quorvane@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Depends: the libraries the program links (dpkg-shlibdeps), the window
# system's Qt plugin and the fonts whose metrics the printed layouts use.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-crosextra-carlito, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-client")
include(CPack)
