# The Debian libraries that the game is built on.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(COMMON REQUIRED IMPORTED_TARGET fmt zlib libcrypto libcurl expat)
pkg_check_modules(WRAPPED REQUIRED IMPORTED_TARGET sdl2 glesv2 bullet-float64 openal freetype2 stb yaml-0.1)

# What every folder may use.
add_library(sitework_common INTERFACE)
target_include_directories(sitework_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(sitework_common INTERFACE PkgConfig::COMMON Threads::Threads)

# What the engine wraps. It defines the same macros as the rest, or the precompiled header would not fit it.
add_library(sitework_engine_libraries INTERFACE)
target_link_libraries(sitework_engine_libraries INTERFACE PkgConfig::WRAPPED)
target_compile_definitions(sitework_common INTERFACE _REENTRANT)
