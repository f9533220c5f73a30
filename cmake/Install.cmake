# Installing the game the way Linux games install: the executable, its resources, the desktop
# entry, the icon in the hicolor sizes, the AppStream metainfo and the manual page under the
# GNU folders; `cpack -G DEB` packs the same tree. The tests under tests/install/ install it
# once into a temporary DESTDIR and check what a player and a distribution would.
include(GNUInstallDirs)

set(FOWLNET_APP_ID org.fowlnet.fowlnet)
# Where a release publishes the metainfo's screenshots (dist/screenshots/) and its home page.
set(FOWLNET_HOMEPAGE "https://fowlnet.example.org" CACHE STRING "The game's home page")
set(FOWLNET_SCREENSHOT_URL "${FOWLNET_HOMEPAGE}/screenshots" CACHE STRING "Where dist/screenshots/ is published")
set(FOWLNET_MAINTAINER "The fowlnet team <team@fowlnet.example.org>" CACHE STRING "The package's maintainer")
set(FOWLNET_RELEASE_DATE 2027-01-01)

# The installed executable finds its resources relative to itself, so a prefix that is moved
# (or staged under DESTDIR) keeps working.
file(RELATIVE_PATH FOWLNET_INSTALLED_RESOURCES ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/fowlnet)
target_compile_definitions(fowlnet PRIVATE FOWLNET_INSTALLED_RESOURCES="${FOWLNET_INSTALLED_RESOURCES}")

# The manual page is written from the option table --help prints, at build time.
add_executable(manpage ${CMAKE_SOURCE_DIR}/tools/manpage/main.cpp)
target_link_libraries(manpage PRIVATE platform)
set(FOWLNET_ICONS ${CMAKE_BINARY_DIR}/icons)
set(FOWLNET_DIST ${CMAKE_BINARY_DIR}/dist)
add_custom_command(
  OUTPUT ${FOWLNET_DIST}/fowlnet.6 ${FOWLNET_DIST}/fowlnet.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FOWLNET_DIST}
  COMMAND manpage ${FOWLNET_DIST}/fowlnet.6
  COMMAND gzip -9 -n -k -f ${FOWLNET_DIST}/fowlnet.6
  DEPENDS manpage
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_command(
  OUTPUT ${FOWLNET_ICONS}/hicolor/512x512/apps/fowlnet.png
  COMMAND assetgen --icons ${FOWLNET_ICONS}
  DEPENDS assetgen
  COMMENT "Drawing the desktop icon"
  VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/dist/${FOWLNET_APP_ID}.metainfo.xml.in ${FOWLNET_DIST}/${FOWLNET_APP_ID}.metainfo.xml
  @ONLY)
add_custom_target(desktop_files ALL
  DEPENDS ${FOWLNET_DIST}/fowlnet.6.gz ${FOWLNET_ICONS}/hicolor/512x512/apps/fowlnet.png)

install(TARGETS fowlnet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${FOWLNET_RESOURCES}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fowlnet)
install(FILES ${CMAKE_SOURCE_DIR}/dist/fowlnet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FOWLNET_DIST}/${FOWLNET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${FOWLNET_ICONS}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${FOWLNET_DIST}/fowlnet.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: its dependencies are what dpkg-shlibdeps finds the executable links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fowlnet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${FOWLNET_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${FOWLNET_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual bird-hunting arcade game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Flocks of twenty kinds of birds cross the sky; the cannon at the bottom turns\n"
  "toward every click and fires nets. Caught birds pay gold, gold buys weapons and\n"
  "props, and experience raises the level and opens new maps. In English, Chinese,\n"
  "French, Russian, Korean and Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# Install once per test run (a fixture), then check the installed tree.
set(FOWLNET_STAGE ${CMAKE_BINARY_DIR}/install-check)
set(FOWLNET_INSTALL_CHECK ${CMAKE_SOURCE_DIR}/tests/install/check.sh)
set(FOWLNET_INSTALL_ENV "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;CMAKE_COMMAND=${CMAKE_COMMAND}"
    "FOWLNET_VERSION=${PROJECT_VERSION};FOWLNET_APP_ID=${FOWLNET_APP_ID};FOWLNET_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
add_test(NAME install.setup COMMAND ${FOWLNET_INSTALL_CHECK} setup ${CMAKE_BINARY_DIR} ${FOWLNET_STAGE})
add_test(NAME install.cleanup COMMAND ${FOWLNET_INSTALL_CHECK} cleanup ${CMAKE_BINARY_DIR} ${FOWLNET_STAGE})
set_tests_properties(install.setup PROPERTIES FIXTURES_SETUP installed ENVIRONMENT "${FOWLNET_INSTALL_ENV}")
set_tests_properties(install.cleanup PROPERTIES FIXTURES_CLEANUP installed ENVIRONMENT "${FOWLNET_INSTALL_ENV}")
foreach(check IN ITEMS plays_headless finds_resources_through_xdg_data_dirs says_when_resources_are_missing
              prints_its_version manual_page_lists_every_option icons_have_every_size
              desktop_entry_validates metainfo_validates)
  add_test(NAME install.${check} COMMAND ${FOWLNET_INSTALL_CHECK} ${check} ${CMAKE_BINARY_DIR} ${FOWLNET_STAGE})
  set_tests_properties(install.${check} PROPERTIES FIXTURES_REQUIRED installed TIMEOUT 600
                       ENVIRONMENT "${FOWLNET_INSTALL_ENV}")
endforeach()
