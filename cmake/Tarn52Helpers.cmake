# tarn52_add_test(NAME name SOURCES ... LIBS ...)
# A GoogleTest executable whose cases CTest lists one by one. Widget tests run headless.
# The tree's folders reach the test as the macros TARN52_SOURCE_DIR and TARN52_BINARY_DIR
# (a list-valued ENVIRONMENT does not survive test discovery).
function(tarn52_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    TARN52_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TARN52_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 300)
endfunction()
