# A Debian package of kivo: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kivo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "kivo developers <kivo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chess diagram editor for correspondence players (Japanese UI)")
set(CPACK_PACKAGE_DESCRIPTION
    "kivo builds chess positions by drag and drop and sends them out as FEN text,\n as text diagrams from the user's own template, or as GIF pictures.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Not "games": Debian keeps that section for packages with a game in /usr/games,
# and kivo is an editor (its menu entry still sits among the board games).
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n, libgif7, fonts-ipafont-gothic, fonts-ipafont-mincho, xdg-utils, xclip, wl-clipboard")
# dpkg-shlibdeps adds the C and C++ run-time libraries with the versions the
# build needs; the list above names what it cannot see (plugins, fonts, tools).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kivo.example.org/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What Debian asks of every package besides the program (lintian checks it):
# the copyright file, the changelog and the manual page, the last two compressed
# without a time stamp so that the package builds the same each time.
set(_pkg ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_pkg})
set(_gz)
foreach(_src changelog kivo.1)
  add_custom_command(OUTPUT ${_pkg}/${_src}.gz
    COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/packaging/${_src}' > '${_pkg}/${_src}.gz'"
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${_src} VERBATIM)
  list(APPEND _gz ${_pkg}/${_src}.gz)
endforeach()
add_custom_target(kivo_packaging ALL DEPENDS ${_gz})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${_pkg}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kivo)
install(FILES ${_pkg}/kivo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
include(CPack)
