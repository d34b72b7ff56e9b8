# Compiler policy for our own code, in one INTERFACE target that every
# Korvane target links: C++20 without extensions, strict warnings as errors,
# Qt's strictness switches, and the optional sanitizers.
add_library(korvane_policy INTERFACE)
target_compile_features(korvane_policy INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)

if(MSVC)
  target_compile_options(korvane_policy INTERFACE /W4 /WX /permissive- /utf-8)
else()
  target_compile_options(korvane_policy INTERFACE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough)
endif()

target_compile_definitions(korvane_policy INTERFACE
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
