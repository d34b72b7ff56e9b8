# cpack turns what cmake --install lays out into the packages a player
# downloads: on Linux a Debian package (prefix /usr) and a portable .tar.gz
# that extracts into one folder, korvane-<version>-Linux/, with the same
# bin/ and lib/korvane/ layout and runs from wherever it is unpacked;
# elsewhere a .zip. scripts/package builds and packs both.
set(CPACK_PACKAGE_NAME "korvane")
set(CPACK_PACKAGE_VENDOR "Korvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/korvane/korvane")
set(KORVANE_PACKAGE_CONTACT "Korvane maintainers <korvane@users.noreply.github.com>"
    CACHE STRING "Maintainer of the packages, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${KORVANE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Forza telemetry to DualSense haptics and adaptive triggers")
# One element a line: Debian shows the description as it is written and
# wants its lines under 80 columns (CPackDeb indents each by one).
set(CPACK_PACKAGE_DESCRIPTION
    "Korvane receives the Data Out telemetry of Forza Horizon and Forza"
    "Motorsport and turns it into DualSense controller feedback: haptics for"
    "the road, kerbs, gear shifts and impacts, and adaptive trigger effects"
    "for throttle and brake. Its output server Ondrel drives the controller"
    "over USB (triggers and haptics) or Bluetooth (triggers only).")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The debug information of a RelWithDebInfo build is most of the programs'
# size; players do not need it.
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR "ZIP")
else()
  set(CPACK_GENERATOR "DEB;TGZ")
endif()

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# The Debian package installs under its generator's own prefix, /usr.
# CPACK_PACKAGING_INSTALL_PREFIX is left alone: it would also move the
# archive's files down into korvane-<version>-Linux/usr/.
# Korvane is a utility beside the games, not a game: Debian's "games"
# section is for the games themselves (lintian looks for one in /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
# The libraries the programs link come from dpkg-shlibdeps, among them two
# that are also loaded by name: libqt6svg6 (korvane links QtSvg) carries the
# SVG icon engine and image plugins that draw the window's icons, and
# libportaudio2 (Ondrel links PortAudio) is the library korvane opens to list
# output devices. Qt's platform plugins are loaded by name only; Debian 12
# splits them between libqt6gui6 (X11, offscreen) and qt6-qpa-plugins, which
# libqt6gui6 only recommends, so the package asks for both. The window's
# fixed label widths are laid out for the fonts its style sheet names, and
# wider default fonts cut the labels off: Liberation Sans and Liberation Mono
# (fonts-liberation2), Liberation Sans Narrow for the sidebar (only in the
# older fonts-liberation; version 2 dropped it) and WenQuanYi Micro Hei for
# the Korean and Chinese tooltips.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-liberation2, fonts-wqy-microhei")
# Wanted but not needed to start: the icon theme the icons are installed
# into, pactl for the sound-card listing and profile switch, xdg-open for
# the release page, and the certificates the release check verifies against.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, pulseaudio-utils, xdg-utils, ca-certificates")
# The desktop database and the icon cache need no maintainer script: the
# desktop-file-utils and hicolor-icon-theme packages update them through dpkg
# triggers on their folders. udev has no trigger on its rules folder.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/packaging/linux/debian/postinst"
    "${PROJECT_SOURCE_DIR}/packaging/linux/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
