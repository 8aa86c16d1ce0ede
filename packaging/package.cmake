# What `cmake --install` puts beside the programs (the manual pages come from man/),
# and the Debian package that `make deb` builds with CPack: installed under /usr, the
# programs stripped, its dependencies computed from the libraries the programs link.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tagset)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The TAGSET developers")
set(CPACK_PACKAGE_CONTACT "The TAGSET developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven mailing-label program for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "TAGSET keeps names and addresses in up to 98 categories, and return
addresses, and prints mailing labels by category, return-address and one-time
labels and a list of the categories, as raw printer bytes or as PDF on label
sheets and rolls. Several users can share the same data files at once. The
package holds the full-screen program tagset, the data tool tagdata (import,
export, check and rebuild of the files), tagprint (raw printer output laid out
as PDF) and tagset_keycodes.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Named label stocks and the font of PDF output; without them the programs still run.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "glabels-data, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
include(CPack)
