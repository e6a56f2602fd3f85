# String, date and SQL helpers, client configuration and the alert logs. No widgets.
add_library(vyk_services STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LibStrs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LibStrsDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LibStrsSql.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvelGeneratorU.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TolvaneINI.cpp
)
target_link_libraries(vyk_services PUBLIC vyk_platform Qt6::Core)
