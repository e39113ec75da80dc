# Installation on a Linux desktop and the Debian package.
include(GNUInstallDirs)
# Installing and packaging use the program as built: they do not rebuild every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VELMARINE_DIST ${CMAKE_SOURCE_DIR}/dist/linux)
set(VELMARINE_APP_ID fr.corvane.Velmarine)
configure_file(${VELMARINE_DIST}/${VELMARINE_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/dist/${VELMARINE_APP_ID}.metainfo.xml @ONLY)
configure_file(${VELMARINE_DIST}/velmarine.1.in ${CMAKE_BINARY_DIR}/dist/velmarine.1 @ONLY)

install(TARGETS velmarine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program's own data folder: companion programs a package adds go to its APPS folder.
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/velmarine/APPS)
install(FILES ${VELMARINE_DIST}/${VELMARINE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${VELMARINE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VELMARINE_DIST}/velmarine.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${VELMARINE_DIST}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The manual is French: under fr/ for French locales and as the default page.
install(FILES ${CMAKE_BINARY_DIR}/dist/velmarine.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
install(FILES ${CMAKE_BINARY_DIR}/dist/velmarine.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME velmarine)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_CONTACT "Corvane <velmarine@corvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Risque intégré de trisomie 21 et suivi de grossesse")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmarine)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its translations and platform plugins at run time: shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils")
include(CPack)
