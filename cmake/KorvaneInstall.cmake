# cmake --install lays out the package folder the application expects under
# <prefix>/lib/korvane: korvane, Resource/, config_presets/, runtime/Ondrel and
# Sivaron where the sound-to-haptic runtime looks for it. korvane is linked
# into <prefix>/bin (it finds its files through its real path). On Linux the
# desktop entry, the icon and the controller's udev rule go where the desktop
# and udev look for them, and the copyright notice, the changelog and the
# manual page where Debian and man look for them.
set(KORVANE_INSTALL_DIR "lib/korvane")

# Installs `source` as `destination/name`, compressed by gzip -9n: the
# smallest file, without the source's name and time in its header, so the
# same sources give the same package. It is compressed when installed
# rather than built, so that installing needs no target beyond the programs.
function(korvane_install_gzipped source destination name)
  set(compressed "${CMAKE_BINARY_DIR}/packaging/${name}")
  install(CODE "
    file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/packaging\")
    execute_process(COMMAND \"${KORVANE_GZIP}\" -9n -c \"${source}\"
                    OUTPUT_FILE \"${compressed}\" RESULT_VARIABLE korvane_gzip_status)
    if(NOT korvane_gzip_status EQUAL 0)
      message(FATAL_ERROR \"gzip ${source}: \${korvane_gzip_status}\")
    endif()")
  install(FILES "${compressed}" DESTINATION "${destination}")
endfunction()

install(TARGETS korvane RUNTIME DESTINATION "${KORVANE_INSTALL_DIR}")
install(TARGETS Ondrel RUNTIME DESTINATION "${KORVANE_INSTALL_DIR}/runtime")
install(TARGETS Sivaron RUNTIME DESTINATION "${KORVANE_INSTALL_DIR}/sound_to_haptic_bridge/bin/Release/net8.0-windows")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/orv_app/Resource/" DESTINATION "${KORVANE_INSTALL_DIR}/Resource")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/orv_app/config_presets/" DESTINATION "${KORVANE_INSTALL_DIR}/config_presets")

if(UNIX AND NOT APPLE)
  install(CODE [[
    set(bin_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(MAKE_DIRECTORY "${bin_dir}")
    file(CREATE_LINK "../lib/korvane/korvane" "${bin_dir}/korvane" SYMBOLIC)
    message(STATUS "Installing: ${bin_dir}/korvane -> ../lib/korvane/korvane")
  ]])
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/linux/korvane.desktop" DESTINATION "share/applications")
  install(FILES "${PROJECT_SOURCE_DIR}/orv_app/Resource/ORV_logo.svg"
          DESTINATION "share/icons/hicolor/scalable/apps" RENAME "korvane.svg")
  # Rendered from the same logo by scripts/make-icons, for the menus and
  # panels that want a fixed size.
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/packaging/linux/icons/hicolor/" DESTINATION "share/icons/hicolor")
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/linux/70-korvane-dualsense.rules" DESTINATION "lib/udev/rules.d")
  # The sound server's rule for the controller's four-channel profile belongs
  # in the player's own WirePlumber folder; the package only carries it.
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/packaging/linux/wireplumber/" DESTINATION "share/korvane/wireplumber")

  # Debian's documentation layout: the copyright notice as it is, the
  # changelog and the manual page compressed.
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/linux/debian/copyright" DESTINATION "share/doc/korvane")
  find_program(KORVANE_GZIP gzip)
  if(KORVANE_GZIP)
    korvane_install_gzipped("${PROJECT_SOURCE_DIR}/packaging/linux/debian/changelog" "share/doc/korvane" "changelog.gz")
    korvane_install_gzipped("${PROJECT_SOURCE_DIR}/packaging/linux/korvane.1" "share/man/man1" "korvane.1.gz")
  else()
    message(STATUS "gzip not found: the installation leaves out the changelog and the manual page")
  endif()
endif()
