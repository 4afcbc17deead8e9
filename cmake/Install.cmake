# What `cmake --install` puts where, and the Debian package made from it by CPack
# (scripts/package). The game carries its content inside the executable, so the install tree
# is the executable and what a desktop needs to show and describe it.
include(GNUInstallDirs)

set(VELMORA_APP_ID org.velmora.Velmora)

install(TARGETS velmora-installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/${VELMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${VELMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64)
  install(FILES content-src/icons/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VELMORA_APP_ID}.png)
endforeach()
install(FILES content-src/icons/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VELMORA_APP_ID}.svg)
install(FILES packaging/copyright content/fonts/LICENSE-NotoSansCJK.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <developers@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual novel with light life-simulation in a seaside town")
# One string (CPack indents its lines for the control file); the summary is its first line.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "A year in a small seaside town, told in scripted scenes with typewriter text, choices,\n"
       "animated characters, music and sound. Between scenes you walk the town map, work,\n"
       "train and practise in three minigames, shop, and replay scenes in a recall gallery.\n"
       "Thirty save slots with autosaves; Japanese, English and Chinese interfaces.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies are what the executable links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
