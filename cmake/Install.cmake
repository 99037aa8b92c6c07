# What `cmake --install` puts on a Linux system, and the Debian package CPack makes of it
# (scripts/package): the client and the simulator, the desktop entry with its icons in the hicolor
# theme, the AppStream metainfo and the licence.
include(GNUInstallDirs)
# Installing (and packaging) needs the two programs built, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(MATTRESS_DESKTOP_ID "com.lanhe.matterss")

if(TARGET mattress-client)
  install(TARGETS mattress-client RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
if(TARGET mattress-sim)
  install(TARGETS mattress-sim RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  # The simulator's development key pair (for /updatePwd), where an installed simulator looks for it.
  install(FILES sim/keys/dev-private.pem sim/keys/dev-public.pem sim/keys/README.md
          DESTINATION "${MATTRESS_SIM_INSTALLED_KEY_DIR}")
endif()

install(FILES "packaging/${MATTRESS_DESKTOP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("packaging/${MATTRESS_DESKTOP_ID}.metainfo.xml"
               "${PROJECT_BINARY_DIR}/packaging/${MATTRESS_DESKTOP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/packaging/${MATTRESS_DESKTOP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 24 32 48 64 128 256)
  install(FILES "resources/icons/app-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${MATTRESS_DESKTOP_ID}.png")
endforeach()
install(FILES resources/images/src/logo.svg DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${MATTRESS_DESKTOP_ID}.svg")
install(FILES LICENSE README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The Debian package. Shared libraries are found by dpkg-shlibdeps from the binaries; what is loaded
# at run time without being linked (QML modules, the platform and speech plugins, the speech
# daemon) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mattress)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "客户管理: live bed monitoring and alarms for care homes")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A desktop client for a remote bed-monitoring service used in care homes (Simplified Chinese "
    "interface): a live board of every resident's bed, spoken alarms with desktop notifications, "
    "residents with their alarm thresholds, sleep and vital-sign reports. With mattress-sim, a local "
    "simulator of the service for demonstrations.")
set(CPACK_PACKAGE_CONTACT "Mattress developers <mattress@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtqml, qml6-module-qtqml-models, \
qml6-module-qtqml-workerscript, qml6-module-qtcharts, qt6-speech-speechd-plugin, speech-dispatcher")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-noto-cjk | fonts-wqy-microhei, speech-dispatcher-espeak-ng, gnome-keyring")
include(CPack)
