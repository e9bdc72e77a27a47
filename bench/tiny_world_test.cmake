# Generates the tiny world in WORLD and runs ZMRP in it: the run must end with
# status 0, the reading phase with rc(0), and the error file must stay empty.
#   cmake -DGEN_WORLD=... -DZMRP=... -DWORLD=... -P tiny_world_test.cmake
file(REMOVE_RECURSE ${WORLD})
execute_process(COMMAND ${GEN_WORLD} tiny ${WORLD} RESULT_VARIABLE gen_rc
                OUTPUT_QUIET ERROR_VARIABLE gen_err)
if(NOT gen_rc EQUAL 0)
  message(FATAL_ERROR "gen_world tiny failed (${gen_rc}): ${gen_err}")
endif()

execute_process(COMMAND ${ZMRP} WORKING_DIRECTORY ${WORLD} RESULT_VARIABLE run_rc
                OUTPUT_VARIABLE run_out ERROR_VARIABLE run_err)
message(STATUS "zmrp:\n${run_out}${run_err}")

set(failed "")
if(NOT run_rc EQUAL 0)
  string(APPEND failed "exit status ${run_rc}, expected 0\n")
endif()
if(NOT run_out MATCHES "zdatard   \\(\\) end with rc\\(0\\)")
  string(APPEND failed "no timing line \"zdatard   () end with rc(0)\"\n")
endif()
if(NOT EXISTS ${WORLD}/ZMRPERR.TXT)
  string(APPEND failed "no ZMRPERR.TXT\n")
else()
  file(SIZE ${WORLD}/ZMRPERR.TXT errsize)
  if(NOT errsize EQUAL 0)
    # The messages are Shift-JIS; the coded lines before them are plain ASCII.
    file(STRINGS ${WORLD}/ZMRPERR.TXT errlines LIMIT_COUNT 20)
    list(JOIN errlines "\n" errtext)
    string(APPEND failed "ZMRPERR.TXT holds ${errsize} bytes:\n${errtext}\n")
  endif()
endif()
if(failed)
  message(FATAL_ERROR "the tiny world did not run clean:\n${failed}")
endif()
