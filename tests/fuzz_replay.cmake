include(${PROJECT_SOURCE_DIR}/fuzz/targets.cmake)
tavolan_test(tst_fuzz_replay LIBS nestplot_core tavolan_toolkit_core SOURCES ${TAVOLAN_FUZZ_SOURCES})
target_include_directories(tst_fuzz_replay PRIVATE ${TAVOLAN_FUZZ_DIR})
target_compile_definitions(tst_fuzz_replay PRIVATE TAVOLAN_FUZZ_CORPUS="${TAVOLAN_FUZZ_DIR}/corpus")
