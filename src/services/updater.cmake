# The file updater and the download library it binds by name at run time.

# The download library, never linked: built as "VyDownLoad.so" in the library folder, where the
# updater looks for it. Kept loaded once loaded (-z nodelete): libcurl and its TLS library set
# up process-wide state that must not be unmapped under them.
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
add_library(VyDownLoad SHARED
  ${CMAKE_CURRENT_LIST_DIR}/vydownload/VyDownLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vydownload/Fetch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vydownload/Unpack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vydownload/StagedFile.cpp
)
set_target_properties(VyDownLoad PROPERTIES PREFIX "" OUTPUT_NAME "VyDownLoad" AUTOMOC OFF
  CXX_VISIBILITY_PRESET hidden)
target_link_libraries(VyDownLoad PRIVATE PkgConfig::LIBCURL PkgConfig::LIBZIP)
target_link_options(VyDownLoad PRIVATE -Wl,-z,nodelete)
install(TARGETS VyDownLoad LIBRARY DESTINATION lib)

# The updater: asks Abort or Retry through the control layer's message dialog.
add_library(vyk_updater STATIC ${CMAKE_CURRENT_LIST_DIR}/VyDownLoadNewFileU.cpp)
target_link_libraries(vyk_updater PUBLIC vyk_services PRIVATE vyk_vcl)
add_dependencies(vyk_updater VyDownLoad)
