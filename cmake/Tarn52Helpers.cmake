# Adds every listed subfolder of the current folder that has a CMakeLists.txt, in order.
function(tarn52_add_existing_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# tarn52_add_test(NAME name SOURCES ... LIBS ... [ENV VAR=VALUE ...])
# A GoogleTest executable whose cases CTest lists one by one. Widget tests run headless.
function(tarn52_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARN52_SOURCE_DIR=${CMAKE_SOURCE_DIR};TARN52_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENV}"
    TIMEOUT 300)
endfunction()
