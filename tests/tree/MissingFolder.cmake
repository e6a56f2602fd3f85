# Configures a copy of the tree from which one listed folder was removed. The configuration has
# to stop and name the folder, instead of leaving its targets and tests out without a word.
# Needs SOURCE_DIR, FOLDER (relative to the tree), WORK_DIR and GENERATOR.
file(REMOVE_RECURSE ${WORK_DIR})
# Everything a configuration without tests and benchmarks reads.
foreach(item CMakeLists.txt cmake src db server host lang)
  file(COPY ${SOURCE_DIR}/${item} DESTINATION ${WORK_DIR}/tree)
endforeach()
file(REMOVE_RECURSE ${WORK_DIR}/tree/${FOLDER})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/tree -B ${WORK_DIR}/build -G ${GENERATOR}
          -DTARN52_BUILD_TESTS=OFF -DTARN52_BUILD_BENCH=OFF
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${WORK_DIR})
if(status EQUAL 0)
  message(FATAL_ERROR "The tree configured without ${FOLDER}")
endif()
get_filename_component(name ${FOLDER} NAME)
string(FIND "${errors}" "\"${name}\"" named)
if(named EQUAL -1)
  message(FATAL_ERROR "The configuration failed without naming ${FOLDER}:\n${errors}")
endif()
