# The fuzz targets' own sources, shared by the libFuzzer build (fuzz/) and the
# corpus replay test (tests/CMakeLists.txt), which runs under any compiler.
set(TAVOLAN_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TAVOLAN_FUZZ_SOURCES
  ${TAVOLAN_FUZZ_DIR}/fuzz_check.h
  ${TAVOLAN_FUZZ_DIR}/fuzz_check.cpp
  ${TAVOLAN_FUZZ_DIR}/parse_number_target.cpp
  ${TAVOLAN_FUZZ_DIR}/format_number_target.cpp
  ${TAVOLAN_FUZZ_DIR}/settings_target.cpp
  ${TAVOLAN_FUZZ_DIR}/composed_bytes.h
  ${TAVOLAN_FUZZ_DIR}/composed_target.cpp
  ${TAVOLAN_FUZZ_DIR}/polynomial_points_target.cpp
  ${TAVOLAN_FUZZ_DIR}/function_points_target.cpp
  ${TAVOLAN_FUZZ_DIR}/number_input_target.cpp
)
