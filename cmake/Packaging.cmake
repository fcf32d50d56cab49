# A Debian package of kivo: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kivo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "kivo developers <kivo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chess diagram editor for correspondence players (Japanese UI)")
set(CPACK_PACKAGE_DESCRIPTION
    "kivo builds chess positions by drag and drop and sends them out as FEN text,\n as text diagrams from the user's own template, or as GIF pictures.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n, libgif7, fonts-ipafont-gothic, fonts-ipafont-mincho, xdg-utils, xclip, wl-clipboard")
# dpkg-shlibdeps adds the C and C++ run-time libraries with the versions the
# build needs; the list above names what it cannot see (plugins, fonts, tools).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
