# What a Linux desktop expects around the program, and the Debian package made from it with
# CPack: the hicolor PNG icons rendered from the SVG, the AppStream metadata, the manual page,
# and the package's copyright and changelog. scripts/package.sh builds the package.

include(GNUInstallDirs)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)

set(ZAZIREV_ICON_SIZES 16 22 24 32 48 64 128 256)
set(_icon_svg ${PROJECT_SOURCE_DIR}/resources/${ZAZIREV_APP_ID}.svg)
set(_icon_dir ${PROJECT_BINARY_DIR}/icons)
set(_icon_pngs)
foreach(_size IN LISTS ZAZIREV_ICON_SIZES)
  list(APPEND _icon_pngs ${_icon_dir}/${_size}x${_size}/apps/${ZAZIREV_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${_icon_pngs}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-icons.sh ${_icon_svg} ${_icon_dir} ${ZAZIREV_ICON_SIZES}
  DEPENDS ${_icon_svg} ${PROJECT_SOURCE_DIR}/scripts/make-icons.sh
  COMMENT "Rendering the icon in ${ZAZIREV_ICON_SIZES} pixels"
  VERBATIM)

set(ZAZIREV_METAINFO ${PROJECT_BINARY_DIR}/${ZAZIREV_APP_ID}.metainfo.xml)
configure_file(resources/${ZAZIREV_APP_ID}.metainfo.xml.in ${ZAZIREV_METAINFO} @ONLY)
configure_file(docs/zazirev.1.in ${PROJECT_BINARY_DIR}/zazirev.1 @ONLY)
configure_file(packaging/debian/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)

# Debian wants manual pages and changelogs compressed without a time stamp (-n).
set(_gzipped)
foreach(_file zazirev.1 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${_file}.gz
    COMMAND ${GZIP} -9nkf ${PROJECT_BINARY_DIR}/${_file}
    DEPENDS ${PROJECT_BINARY_DIR}/${_file}
    VERBATIM)
  list(APPEND _gzipped ${PROJECT_BINARY_DIR}/${_file}.gz)
endforeach()
add_custom_target(zazirev_desktop_files ALL DEPENDS ${_icon_pngs} ${_gzipped})

foreach(_size IN LISTS ZAZIREV_ICON_SIZES)
  install(FILES ${_icon_dir}/${_size}x${_size}/apps/${ZAZIREV_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
install(FILES ${ZAZIREV_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/zazirev.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zazirev)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zazirev)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zazirev developers")
set(CPACK_PACKAGE_CONTACT "Zazirev developers <zazirev@zazevsoft.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard collector for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
  "Zazirev watches the clipboard and gathers every text you copy into one\n\
running collection, the pad. Each copied text is optionally trimmed,\n\
tested against what the pad already holds, appended with a separator of\n\
your choice, and the whole pad is saved at once into the text file of the\n\
selected category.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zazirev_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zazevsoft.com/download-zazirev/index.html")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends: from dpkg-shlibdeps
# A plugin dpkg-shlibdeps cannot see: Qt draws the window icon from its SVG through it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
