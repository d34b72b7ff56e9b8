# Packs the build as the Debian package, unpacks it into a fresh root without
# installing it, and runs the programs from there; checks that the control
# data asks for the Qt libraries and the plugins Qt loads by name.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCPACK=... -DVERSION=... -P debian_package_test.cmake
# Prints "SKIPPED" (the test's skip pattern) where Debian's tools are missing.
find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS OR NOT EXISTS "${CPACK}")
  message("SKIPPED: cpack, dpkg-deb or dpkg-shlibdeps not found")
  return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
# gzip instead of the release's xz: the same package, packed in a fraction
# of the time.
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}"
                        -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip
                RESULT_VARIABLE packed OUTPUT_VARIABLE cpack_output ERROR_VARIABLE cpack_output)
file(GLOB packages "${WORK_DIR}/korvane_${VERSION}_*.deb")
list(LENGTH packages package_count)
if(NOT packed EQUAL 0 OR NOT package_count EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB: ${packed}, packages: '${packages}'\n${cpack_output}")
endif()

function(control_field field out)
  execute_process(COMMAND "${DPKG_DEB}" -f "${packages}" "${field}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -f ${field}: ${status}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

control_field(Package package)
control_field(Version version)
if(NOT package STREQUAL "korvane" OR NOT version STREQUAL "${VERSION}")
  message(FATAL_ERROR "control names ${package} ${version}, not korvane ${VERSION}")
endif()
control_field(Depends depends)
foreach(dependency libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6svg6 qt6-qpa-plugins libportaudio2)
  if(NOT depends MATCHES "(^|, )${dependency}( |,|$)")
    message(FATAL_ERROR "Depends lacks ${dependency}: ${depends}")
  endif()
endforeach()

# dpkg runs these as root on every installation: a syntax error in either
# would fail it.
set(control_dir "${WORK_DIR}/control")
execute_process(COMMAND "${DPKG_DEB}" -e "${packages}" "${control_dir}" RESULT_VARIABLE status)
foreach(script postinst postrm)
  execute_process(COMMAND sh -n "${control_dir}/${script}" RESULT_VARIABLE syntax)
  if(NOT status EQUAL 0 OR NOT syntax EQUAL 0)
    message(FATAL_ERROR "maintainer script ${script}: extract ${status}, sh -n ${syntax}")
  endif()
endforeach()

set(root "${WORK_DIR}/root")
execute_process(COMMAND "${DPKG_DEB}" -x "${packages}" "${root}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x: ${status}")
endif()

set(expected
    usr/lib/korvane/korvane usr/lib/korvane/runtime/Ondrel
    usr/lib/korvane/sound_to_haptic_bridge/bin/Release/net8.0-windows/Sivaron
    usr/lib/korvane/Resource/ORV_logo.svg usr/lib/korvane/config_presets
    usr/share/applications/korvane.desktop usr/share/icons/hicolor/scalable/apps/korvane.svg
    usr/lib/udev/rules.d/70-korvane-dualsense.rules)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected "usr/share/icons/hicolor/${size}x${size}/apps/korvane.png")
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${root}/${path}")
    message(FATAL_ERROR "not in the package: ${path}")
  endif()
endforeach()
# A relative link keeps working wherever the root is, here and on the system.
file(READ_SYMLINK "${root}/usr/bin/korvane" link)
if(NOT link STREQUAL "../lib/korvane/korvane")
  message(FATAL_ERROR "usr/bin/korvane links to '${link}'")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/installed_programs.cmake")
string(REPLACE "." "\\." version_pattern "^korvane ${VERSION}\n$")
expect_installed_programs_answer("${root}/usr/bin/korvane" "${root}/usr/lib/korvane/runtime/Ondrel" "${version_pattern}")
file(REMOVE_RECURSE "${WORK_DIR}")
