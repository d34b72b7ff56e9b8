# Packs the build as the Debian package, unpacks it into a fresh root without
# installing it, and runs the programs from there; checks that the control
# data asks for the Qt libraries, the plugins Qt loads by name and the fonts
# the window is laid out for, and that the documentation Debian wants is there.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCPACK=... -DVERSION=... -P debian_package_test.cmake
# Prints "SKIPPED" (the test's skip pattern) where a tool it needs is missing:
# CPackDeb runs dpkg-shlibdeps for the dependencies and file to tell the
# programs among the files; the installation compresses with gzip.
set(missing_tools)
foreach(tool dpkg-deb dpkg-shlibdeps file gzip)
  string(MAKE_C_IDENTIFIER "${tool}" variable)
  string(TOUPPER "${variable}_PROGRAM" variable)
  find_program(${variable} "${tool}")
  if(NOT ${variable})
    list(APPEND missing_tools "${tool}")
  endif()
endforeach()
if(NOT EXISTS "${CPACK}")
  list(APPEND missing_tools cpack)
endif()
if(missing_tools)
  list(JOIN missing_tools ", " missing_tools)
  message("SKIPPED: not found: ${missing_tools}")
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
  execute_process(COMMAND "${DPKG_DEB_PROGRAM}" -f "${packages}" "${field}"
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
foreach(dependency libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6svg6 qt6-qpa-plugins libportaudio2
                   fonts-liberation fonts-liberation2 fonts-wqy-microhei)
  if(NOT depends MATCHES "(^|, )${dependency}( |,|$)")
    message(FATAL_ERROR "Depends lacks ${dependency}: ${depends}")
  endif()
endforeach()

# dpkg runs these as root on every installation: a syntax error in either
# would fail it.
set(control_dir "${WORK_DIR}/control")
execute_process(COMMAND "${DPKG_DEB_PROGRAM}" -e "${packages}" "${control_dir}" RESULT_VARIABLE status)
foreach(script postinst postrm)
  execute_process(COMMAND sh -n "${control_dir}/${script}" RESULT_VARIABLE syntax)
  if(NOT status EQUAL 0 OR NOT syntax EQUAL 0)
    message(FATAL_ERROR "maintainer script ${script}: extract ${status}, sh -n ${syntax}")
  endif()
endforeach()

set(root "${WORK_DIR}/root")
execute_process(COMMAND "${DPKG_DEB_PROGRAM}" -x "${packages}" "${root}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x: ${status}")
endif()

set(expected
    usr/lib/korvane/korvane usr/lib/korvane/runtime/Ondrel
    usr/lib/korvane/sound_to_haptic_bridge/bin/Release/net8.0-windows/Sivaron
    usr/lib/korvane/Resource/ORV_logo.svg usr/lib/korvane/config_presets
    usr/share/applications/korvane.desktop usr/share/icons/hicolor/scalable/apps/korvane.svg
    usr/lib/udev/rules.d/70-korvane-dualsense.rules
    usr/share/doc/korvane/copyright usr/share/doc/korvane/changelog.gz usr/share/man/man1/korvane.1.gz)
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

set(doc_dir "${root}/usr/share/doc/korvane")
file(STRINGS "${doc_dir}/copyright" copyright_format LIMIT_COUNT 1)
if(NOT copyright_format STREQUAL "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
  message(FATAL_ERROR "copyright is not in the machine-readable format: '${copyright_format}'")
endif()

# The text of a compressed file of the package. gzip -9n writes no name and
# no time (flags and time stamp zero) and marks the maximum compression in
# the extra flags (2): what lintian asks of Debian's documentation.
function(gzipped_text path out)
  file(READ "${path}" header LIMIT 9 HEX)
  if(NOT header MATCHES "^1f8b08000000000002")
    message(FATAL_ERROR "${path} is not compressed by gzip -9n: header ${header}")
  endif()
  execute_process(COMMAND "${GZIP_PROGRAM}" -dc "${path}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -dc ${path}: ${status} ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The changelog's newest entry must be this version's: an older one means
# the version went up without an entry.
gzipped_text("${doc_dir}/changelog.gz" changelog)
string(REPLACE "." "\\." entry_pattern "^korvane \\(${VERSION}\\) ")
if(NOT changelog MATCHES "${entry_pattern}")
  string(REGEX MATCH "^[^\n]*" newest "${changelog}")
  message(FATAL_ERROR "the changelog's newest entry is '${newest}', not korvane ${VERSION}")
endif()

# The manual page documents every option the usage line names.
gzipped_text("${root}/usr/share/man/man1/korvane.1.gz" manual)
if(NOT manual MATCHES "(^|\n)\\.TH KORVANE 1 ")
  message(FATAL_ERROR "korvane.1.gz is not the manual page of korvane(1)")
endif()
execute_process(COMMAND "${root}/usr/bin/korvane" --help
                RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE errors)
string(REGEX MATCH "usage: [^\n]*" usage "${help}")
string(REGEX MATCHALL "--[a-z-]+" options "${usage}")
if(NOT status EQUAL 0 OR NOT options)
  message(FATAL_ERROR "korvane --help: ${status} '${help}' ${errors}")
endif()
foreach(option IN LISTS options)
  string(REPLACE "-" "\\\\-" escaped "${option}")
  if(NOT manual MATCHES "${escaped}")
    message(FATAL_ERROR "korvane.1 does not document ${option} (korvane --help: ${usage})")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
