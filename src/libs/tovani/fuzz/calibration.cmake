vistrel_add_fuzzer(calibration
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_calibration.cpp
    LINKS Tovani
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/calibration)
