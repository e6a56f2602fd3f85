# Fails when a symbolic link is committed: a checkout has to build on every machine, and a link
# to a path of one machine does not. Needs SOURCE_DIR.
find_program(GIT_PROGRAM git)
execute_process(COMMAND ${GIT_PROGRAM} -C ${SOURCE_DIR} ls-files --stage
                RESULT_VARIABLE status OUTPUT_VARIABLE files ERROR_QUIET)
if(NOT GIT_PROGRAM OR NOT status EQUAL 0)
  message("SKIPPED: ${SOURCE_DIR} is not a git checkout")
  return()
endif()
# Git records a symbolic link with the mode 120000.
string(REGEX MATCHALL "(^|\n)120000 [^\n]*" links "${files}")
if(links)
  string(REPLACE ";" "" links "${links}")
  message(FATAL_ERROR "Committed symbolic links:${links}")
endif()
