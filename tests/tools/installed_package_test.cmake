# Installs the built package into a fresh prefix and runs the programs from
# there, as a player's system would have them.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P installed_package_test.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

foreach(expected
    lib/korvane/korvane lib/korvane/runtime/Ondrel
    lib/korvane/sound_to_haptic_bridge/bin/Release/net8.0-windows/Sivaron
    lib/korvane/Resource/ORV_logo.svg lib/korvane/config_presets
    share/applications/korvane.desktop share/icons/hicolor/scalable/apps/korvane.svg
    share/icons/hicolor/48x48/apps/korvane.png
    lib/udev/rules.d/70-korvane-dualsense.rules)
  if(NOT EXISTS "${PREFIX}/${expected}")
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()

# korvane from the link in bin, without a display: it must answer and not
# start its window.
set(ENV{DISPLAY} "")
set(ENV{QT_QPA_PLATFORM} "")
execute_process(COMMAND "${PREFIX}/bin/korvane" --version
                RESULT_VARIABLE status OUTPUT_VARIABLE version ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT version MATCHES "^korvane [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "bin/korvane --version: ${status} '${version}' ${errors}")
endif()
execute_process(COMMAND "${PREFIX}/lib/korvane/runtime/Ondrel" --help
                RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT help MATCHES "Ondrel")
  message(FATAL_ERROR "Ondrel --help: ${status} ${errors}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
