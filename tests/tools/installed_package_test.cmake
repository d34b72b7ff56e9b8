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

include("${CMAKE_CURRENT_LIST_DIR}/installed_programs.cmake")
expect_installed_programs_answer("${PREFIX}/bin/korvane" "${PREFIX}/lib/korvane/runtime/Ondrel"
                                 "^korvane [0-9]+\\.[0-9]+\\.[0-9]+\n$")
file(REMOVE_RECURSE "${PREFIX}")
