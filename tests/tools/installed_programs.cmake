# Runs korvane (through its bin link) and Ondrel from an installed or unpacked
# package without a display: both must answer, and korvane must not start its
# window. `version_pattern` matches the whole --version output.
function(expect_installed_programs_answer korvane ondrel version_pattern)
  set(ENV{DISPLAY} "")
  set(ENV{QT_QPA_PLATFORM} "")
  execute_process(COMMAND "${korvane}" --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE answer ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT answer MATCHES "${version_pattern}")
    message(FATAL_ERROR "${korvane} --version: ${status} '${answer}' ${errors}")
  endif()
  execute_process(COMMAND "${ondrel}" --help
                  RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT help MATCHES "Ondrel")
    message(FATAL_ERROR "${ondrel} --help: ${status} ${errors}")
  endif()
endfunction()
