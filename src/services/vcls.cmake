# LibVCLs: properties and events of components by name. Links the component model, no widgets.
add_library(vyk_libvcls STATIC ${CMAKE_CURRENT_LIST_DIR}/LibVCLs.cpp)
target_include_directories(vyk_libvcls PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(vyk_libvcls PUBLIC vyk_vcl_core)
