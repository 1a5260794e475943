# Generates "texts/<area>.h" from each file of the text table, and the list of all text names. The generator links
# nothing of the game and rewrites only what changed, so a new text recompiles only the users of its own file.
pkg_check_modules(TEXT_TOOLS REQUIRED IMPORTED_TARGET fmt yaml-cpp)

add_library(text_table_files STATIC tools/texts/text_table_files.cpp)
target_include_directories(text_table_files PUBLIC tools)
target_link_libraries(text_table_files PRIVATE PkgConfig::TEXT_TOOLS)

add_executable(text_generator tools/texts/main.cpp)
target_link_libraries(text_generator PRIVATE text_table_files PkgConfig::TEXT_TOOLS)

set(generated ${PROJECT_BINARY_DIR}/generated)
set(SITEWORK_TEXT_NAMES_SOURCE ${generated}/text_names.cpp)
file(GLOB_RECURSE textTables CONFIGURE_DEPENDS content/*.texts.yaml)
list(TRANSFORM textTables REPLACE ".*/(.+)\\.texts\\.yaml$" "${generated}/texts/\\1.h" OUTPUT_VARIABLE textHeaders)

add_custom_command(OUTPUT ${generated}/texts.stamp
    BYPRODUCTS ${textHeaders} ${SITEWORK_TEXT_NAMES_SOURCE}
    COMMAND text_generator ${generated} ${textTables}
    COMMAND ${CMAKE_COMMAND} -E touch ${generated}/texts.stamp
    DEPENDS text_generator ${textTables}
    COMMENT "Generating the text ids")
add_custom_target(text_headers DEPENDS ${generated}/texts.stamp)

# Every layer that is declared from here on may include the headers.
add_library(sitework_texts INTERFACE)
target_include_directories(sitework_texts INTERFACE ${generated})
add_dependencies(sitework_texts text_headers)
