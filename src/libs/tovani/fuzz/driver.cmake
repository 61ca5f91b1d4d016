vistrel_add_fuzzer(reading
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_reading.cpp
    LINKS Tovani
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/reading)
vistrel_add_fuzzer(readingfile
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_readingfile.cpp
    LINKS Tovani
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/readingfile)
vistrel_add_fuzzer(conversation
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_conversation.cpp
    LINKS Tovani
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/conversation)
