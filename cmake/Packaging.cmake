# Installation as a desktop program, and the Debian package built from it by CPack:
#   cmake --install build/default --prefix /usr      (DESTDIR=... to stage it)
#   cd build/default && cpack -G DEB
# The files themselves live in packaging/.

set(KELVARA_APP_ID org.kelvara.Kelvara)
set(KELVARA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# The icon, also as a Qt resource (":/icons/org.kelvara.Kelvara.svg") for the window.
set_target_properties(kelvara_widgets PROPERTIES AUTORCC ON)
target_sources(kelvara_widgets PRIVATE ${CMAKE_SOURCE_DIR}/packaging/kelvara.qrc)
# Nothing calls into the resource's object file, which registers itself when the
# program starts, so the linker would leave it out of the static library's consumers:
# asking for its entry point keeps it in the program, the tests and the benchmarks.
# (The same as Q_INIT_RESOURCE(kelvara) in code, which may be added without harm.)
target_link_options(kelvara_widgets INTERFACE "LINKER:--undefined=_Z22qInitResources_kelvarav")

# Fixed folder names rather than GNUInstallDirs: the layout below is what desktop
# environments, AppStream and man look for under /usr and /usr/local alike.
install(TARGETS kelvara RUNTIME DESTINATION bin)
install(FILES ${KELVARA_PACKAGING_DIR}/${KELVARA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${KELVARA_PACKAGING_DIR}/icons/${KELVARA_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${KELVARA_PACKAGING_DIR}/icons/${size}x${size}/${KELVARA_APP_ID}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${KELVARA_PACKAGING_DIR}/${KELVARA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${KELVARA_PACKAGING_DIR}/kelvara.1 DESTINATION share/man/man1)
install(FILES ${KELVARA_PACKAGING_DIR}/copyright ${KELVARA_PACKAGING_DIR}/changelog DESTINATION share/doc/kelvara)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvara developers")
set(CPACK_PACKAGE_CONTACT "Kelvara developers <dev@kelvara.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop IPv4 ping-sweep tool")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvara keeps a list of IPv4 address ranges and sends an ICMP echo\n\
request to every address in them, sorting the addresses into those that\n\
answered and those that did not. It can name the answering hosts by\n\
reverse DNS, mark the hosts that appeared or went away since the previous\n\
sweep, keep a time-stamped activity log and a history of sweeps, and write\n\
a result file. The same sweeps run from the command line, for scripts and\n\
cron, with text, CSV or JSON output.\n\
.\n\
The package gives /usr/bin/kelvara the capability cap_net_raw, so that\n\
ordinary users can send ICMP echo requests.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kelvara.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the SVG icon engine is a Qt plugin loaded at run
# time, and the post-install step runs setcap.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libcap2-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KELVARA_PACKAGING_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps manual pages and changelogs compressed, and programs without the
# compiler's notes; a plain `cmake --install` leaves the files as they are.
set(CPACK_PRE_BUILD_SCRIPTS ${KELVARA_PACKAGING_DIR}/prepare-deb.cmake)
# The package_source target, should anyone build it, leaves out builds and history.
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build/" "/\\.cache/")

include(CPack)
