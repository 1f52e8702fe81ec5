# Install layout and the Debian package (cpack -G DEB; scripts/package).
#
# Installed, the programs find their data in ../share/vantor8/ beside bin/.
# The manual pages and the PNG icons are made from the built programs and the
# SVG when help2man and rsvg-convert are at hand (scripts/setup installs both);
# without them a build still works and the package lacks those files.
if(VANTOR8_FUZZ)
  return()
endif()

include(GNUInstallDirs)
set(VANTOR8_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(VANTOR8_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/vantor8)
set(VANTOR8_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/vantor8)

install(TARGETS vantor8-cli vantor8dump RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET vantor8)
  install(TARGETS vantor8 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${CMAKE_SOURCE_DIR}/catalogue/Vt8Text.ger ${CMAKE_SOURCE_DIR}/catalogue/Vt8Text.usa
        DESTINATION ${VANTOR8_DATA_INSTALL_DIR})
file(GLOB VANTOR8_HELP_FILES LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*)
if(VANTOR8_HELP_FILES)
  install(FILES ${VANTOR8_HELP_FILES} DESTINATION ${VANTOR8_DATA_INSTALL_DIR})
endif()

# Wireshark's global folders, where it finds extcap programs and Lua plugins:
# on Debian under the multiarch library folder of /usr. vantor8dump stands in
# the extcap folder as a link to bin/, so that it finds its data from there.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VANTOR8_WIRESHARK_DEFAULT lib/${CMAKE_LIBRARY_ARCHITECTURE}/wireshark)
else()
  set(VANTOR8_WIRESHARK_DEFAULT ${CMAKE_INSTALL_LIBDIR}/wireshark)
endif()
set(VANTOR8_WIRESHARK_DIR ${VANTOR8_WIRESHARK_DEFAULT} CACHE STRING
    "Wireshark's library folder under the install prefix (extcap/ and plugins/ in it)")
file(RELATIVE_PATH VANTOR8_DUMP_LINK /usr/${VANTOR8_WIRESHARK_DIR}/extcap /usr/${CMAKE_INSTALL_BINDIR}/vantor8dump)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/extcap)
file(CREATE_LINK ${VANTOR8_DUMP_LINK} ${CMAKE_BINARY_DIR}/packaging/extcap/vantor8dump SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/extcap/vantor8dump DESTINATION ${VANTOR8_WIRESHARK_DIR}/extcap)
install(FILES ${CMAKE_SOURCE_DIR}/tools/wireshark/vantor8.lua DESTINATION ${VANTOR8_WIRESHARK_DIR}/plugins)

# The recorder as a service: the template unit (installed disabled), its
# system user, and an example of an instance's settings.
install(FILES ${VANTOR8_PACKAGING_DIR}/vantor8-record@.service DESTINATION lib/systemd/system)
install(FILES ${VANTOR8_PACKAGING_DIR}/vantor8.sysusers DESTINATION lib/sysusers.d RENAME vantor8.conf)
install(FILES ${VANTOR8_PACKAGING_DIR}/record.conf DESTINATION ${VANTOR8_DOC_INSTALL_DIR}/examples)

install(FILES ${CMAKE_SOURCE_DIR}/tools/completion/vantor8-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vantor8-cli)
install(FILES ${VANTOR8_PACKAGING_DIR}/copyright DESTINATION ${VANTOR8_DOC_INSTALL_DIR})

set(VANTOR8_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${VANTOR8_DOC_BUILD_DIR})

if(TARGET vantor8)
  install(FILES ${VANTOR8_PACKAGING_DIR}/vantor8.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VANTOR8_PACKAGING_DIR}/vantor8-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME vantor8.xml)
  install(FILES ${VANTOR8_PACKAGING_DIR}/vantor8.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  find_program(VANTOR8_RSVG_CONVERT rsvg-convert)
  if(VANTOR8_RSVG_CONVERT)
    set(icons)
    foreach(size 16 32 48 64 128 256)
      set(png ${VANTOR8_DOC_BUILD_DIR}/icons/${size}/vantor8.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTOR8_DOC_BUILD_DIR}/icons/${size}
        COMMAND ${VANTOR8_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${VANTOR8_PACKAGING_DIR}/vantor8.svg
        DEPENDS ${VANTOR8_PACKAGING_DIR}/vantor8.svg
        COMMENT "Icon ${size}x${size}" VERBATIM)
      list(APPEND icons ${png})
      install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(vantor8_icons ALL DEPENDS ${icons})
  else()
    message(STATUS "rsvg-convert not found: no PNG icons (scripts/setup installs librsvg2-bin)")
  endif()
endif()

# Manual pages from each program's --help: the desktop program needs no display for it, and
# in a sanitizer build a leak report at exit must not fail the page.
find_program(VANTOR8_HELP2MAN help2man)
if(VANTOR8_HELP2MAN)
  set(pages)
  macro(vantor8_manpage target description)
    set(page ${VANTOR8_DOC_BUILD_DIR}/${target}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
              ${VANTOR8_PACKAGING_DIR}/make-manpage $<TARGET_FILE:${target}> "${description}"
              ${VANTOR8_PACKAGING_DIR}/vantor8.h2m ${page}
      DEPENDS ${target} ${VANTOR8_PACKAGING_DIR}/make-manpage ${VANTOR8_PACKAGING_DIR}/vantor8.h2m
      COMMENT "Manual page ${target}(1)" VERBATIM)
    list(APPEND pages ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endmacro()
  vantor8_manpage(vantor8-cli "commission and test 8-FW telecontrol links from a terminal")
  vantor8_manpage(vantor8dump "live capture of 8-FW telecontrol links for Wireshark (extcap)")
  if(TARGET vantor8)
    vantor8_manpage(vantor8 "commission and test 8-FW telecontrol links")
  endif()
  add_custom_target(vantor8_manpages ALL DEPENDS ${pages})
else()
  message(STATUS "help2man not found: no manual pages (scripts/setup installs it)")
endif()

# The package.
set(VANTOR8_MAINTAINER "Vantor8 Developers <vantor8@example.org>" CACHE STRING
    "Maintainer of the Debian package: name <address>")
set(CPACK_PACKAGE_NAME vantor8)
set(CPACK_PACKAGE_VENDOR "Vantor8 Developers")
set(CPACK_PACKAGE_CONTACT ${VANTOR8_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "commission and test 8-FW telecontrol links")
# The synopsis is the summary above; CPack indents each line of this one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vantor8 monitors, records and sends the telegrams of 8-FW telecontrol
links over serial ports: the desktop program vantor8 and the command line
vantor8-cli, which records a link unattended (also as the service
vantor8-record@PORT), exports logs, and offers a virtual null-modem cable
and simulated line and station interfaces; vantor8dump and a dissector
capture and decode a link live in Wireshark.

To open serial ports a user must be in the group dialout
(sudo adduser USER dialout, then log in again).")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the linked libraries: a platform plugin to show a window, and the
# fixed font the views use.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
# Live capture needs Wireshark or tshark, the rest of the package does not.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wireshark | tshark")
# The recorder service's system user is made when the package is configured.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${VANTOR8_PACKAGING_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A native package: its changelog is changelog.gz.
string(TIMESTAMP VANTOR8_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
configure_file(${VANTOR8_PACKAGING_DIR}/changelog.in ${VANTOR8_DOC_BUILD_DIR}/changelog @ONLY)
execute_process(COMMAND gzip -9n -c ${VANTOR8_DOC_BUILD_DIR}/changelog
                OUTPUT_FILE ${VANTOR8_DOC_BUILD_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${VANTOR8_DOC_BUILD_DIR}/changelog.gz DESTINATION ${VANTOR8_DOC_INSTALL_DIR})

include(CPack)

# Builds and checks the package; skipped unless VANTOR8_PACKAGE_TEST=1 (scripts/test's package stage).
if(VANTOR8_TESTS)
  add_test(NAME package COMMAND ${CMAKE_SOURCE_DIR}/tests/package/check_package.sh)
  set_tests_properties(package PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 3600)
endif()
