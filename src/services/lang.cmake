# Chinese code conversion and language resources.

# The conversion library, loaded by name at run time (never linked): built as "Vylanguage.so"
# in the library folder, where the translator looks for it.
pkg_check_modules(OPENCC REQUIRED IMPORTED_TARGET opencc)
add_library(Vylanguage SHARED ${CMAKE_CURRENT_SOURCE_DIR}/vylanguage/Vylanguage.cpp)
set_target_properties(Vylanguage PROPERTIES PREFIX "" OUTPUT_NAME "Vylanguage"
  CXX_VISIBILITY_PRESET hidden NO_SONAME ON)
target_link_libraries(Vylanguage PRIVATE vyk_platform PkgConfig::OPENCC ${CMAKE_DL_LIBS})
install(TARGETS Vylanguage LIBRARY DESTINATION lib)
# Its character-by-character OpenCC configurations go to the folder "vylanguage" beside it; the
# tables they name come from the system's OpenCC data.
set(VYLANGUAGE_CONFIGS ${CMAKE_CURRENT_SOURCE_DIR}/vylanguage/s2tw-chars.json
  ${CMAKE_CURRENT_SOURCE_DIR}/vylanguage/tw2s-chars.json)
add_custom_command(TARGET Vylanguage POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:Vylanguage>/vylanguage
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VYLANGUAGE_CONFIGS}
          $<TARGET_FILE_DIR:Vylanguage>/vylanguage
  COMMENT "Copying the conversion configurations")
install(FILES ${VYLANGUAGE_CONFIGS} DESTINATION lib/vylanguage)

add_library(vyk_lang STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/DesignType.h
  ${CMAKE_CURRENT_SOURCE_DIR}/TranslatorU.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CodeConverter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CodeConverterForm.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LangCommon.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LibXml.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LangReader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LanguageController.cpp
)
target_include_directories(vyk_lang PUBLIC ${CMAKE_SOURCE_DIR}/src)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET GLOBAL pugixml)
target_link_libraries(vyk_lang PUBLIC vyk_platform vyk_services vyk_libvcls vyk_vcl Qt6::Widgets
  PRIVATE PkgConfig::PUGIXML ${CMAKE_DL_LIBS})
add_dependencies(vyk_lang Vylanguage)

# The shipped language files, copied beside the build so a client folder there finds them
# ("MultiLanguage/<code>/<name>.Lng") and installed with the plug-in.
add_custom_target(vyk_lang_files ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/lang/MultiLanguage
          ${CMAKE_BINARY_DIR}/MultiLanguage
  COMMENT "Copying the language files")
add_dependencies(vyk_lang vyk_lang_files)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/lang/MultiLanguage DESTINATION .)
