# Compiler policy for our own code, in one INTERFACE target that every
# Korvane target links: C++20 without extensions, strict warnings, Qt's
# strictness switches, and the optional sanitizers.
add_library(korvane_policy INTERFACE)
target_compile_features(korvane_policy INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)

# Warnings are errors in our own scripts and CI (scripts/build turns this
# on), not for everyone: a packager's flags or the next compiler release may
# bring a new warning, which should be shown, not stop the build.
option(KORVANE_WERROR "Treat compiler warnings in Korvane's own code as errors" OFF)

if(MSVC)
  target_compile_options(korvane_policy INTERFACE /W4 /permissive- /utf-8 $<$<BOOL:${KORVANE_WERROR}>:/WX>)
else()
  target_compile_options(korvane_policy INTERFACE
    -Wall -Wextra -Wpedantic
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough
    $<$<BOOL:${KORVANE_WERROR}>:-Werror>)
  # GCC 12's optimiser misreads libstdc++'s own inlined std::string code
  # (assigning a literal, "x" + std::string) as an overlapping memcpy at -O2
  # and above: known false positives of -Wrestrict, GCC bugs 105329 and
  # 105651, fixed in GCC 13. Off for GCC 12 only; a real overlapping memcpy
  # of ours is still caught at run time by AddressSanitizer in the test build
  # (memcpy-param-overlap).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(korvane_policy INTERFACE -Wno-restrict)
  endif()
endif()

# QT_NO_KEYWORDS: Qt's lower-case `emit`, `signals` and `slots` are macros
# that would rewrite our own names (HapticEventSink::emit) wherever a Qt
# header comes first; our code spells Qt's keywords Q_EMIT, Q_SIGNALS and
# Q_SLOTS where it needs them.
target_compile_definitions(korvane_policy INTERFACE
  QT_NO_KEYWORDS
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  QT_STRICT_ITERATORS)

if(KORVANE_SANITIZE)
  string(REPLACE ";" "," _korvane_sanitizers "${KORVANE_SANITIZE}")
  message(STATUS "Korvane: building with -fsanitize=${_korvane_sanitizers}")
  target_compile_options(korvane_policy INTERFACE
    -fsanitize=${_korvane_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(korvane_policy INTERFACE -fsanitize=${_korvane_sanitizers})
  # Lets code that depends on real-time margins know it runs several times
  # slower than on a player's machine.
  target_compile_definitions(korvane_policy INTERFACE KORVANE_SANITIZED=1)
endif()
