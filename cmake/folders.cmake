# One object library for each folder of src/. Object libraries, because components register themselves from their
# own source files, which a linker would drop from an archive.

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled.cpp CONTENT "")
add_library(sitework_precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
target_link_libraries(sitework_precompiled PRIVATE sitework_common)
target_precompile_headers(sitework_precompiled PRIVATE
    <algorithm> <array> <chrono> <cmath> <coroutine> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <span> <stdexcept> <string> <string_view> <unordered_map> <unordered_set> <variant> <vector> <fmt/format.h>)

# Gives a target the settings that all of our code is compiled with.
function(sitework_configure target)
    target_link_libraries(${target} PRIVATE sitework_common)
    target_precompile_headers(${target} REUSE_FROM sitework_precompiled)
endfunction()

# Declares the next layer. Its folders may call each other, so they are always linked together. A line that starts with
# BAND is a band of the layer that follows: its folders are built and linked with that layer, and only the include
# check (scripts/check-includes) holds them to their order. A band may name a subfolder (machines/core), which is
# built with its folder.
function(sitework_layer)
    if(ARGV0 STREQUAL "BAND")
        list(REMOVE_AT ARGN 0)
        list(FILTER ARGN EXCLUDE REGEX "/")
        set_property(GLOBAL APPEND PROPERTY SITEWORK_BANDS ${ARGN})
        return()
    endif()
    get_property(bands GLOBAL PROPERTY SITEWORK_BANDS)
    set_property(GLOBAL PROPERTY SITEWORK_BANDS)
    set(folders ${bands} ${ARGN})
    get_property(libraries GLOBAL PROPERTY SITEWORK_LIBRARIES)
    foreach(folder IN LISTS folders)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
        list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
        if(sources)
            add_library(sitework_${folder} OBJECT ${sources})
            sitework_configure(sitework_${folder})
            if(TARGET sitework_texts)
                target_link_libraries(sitework_${folder} PUBLIC sitework_texts)
            endif()
            list(APPEND libraries sitework_${folder})
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY SITEWORK_LIBRARIES ${libraries})
    foreach(folder IN LISTS folders)
        set_property(GLOBAL PROPERTY SITEWORK_LIBRARIES_${folder} ${libraries})
    endforeach()
endfunction()

# A program that holds the layer of `folder` and all the layers below it. One that can read baked files has them made.
function(sitework_program name folder)
    get_property(libraries GLOBAL PROPERTY SITEWORK_LIBRARIES_${folder})
    add_executable(${name} ${ARGN})
    sitework_configure(${name})
    target_link_libraries(${name} PRIVATE ${libraries})
    if(TARGET baked_content AND sitework_data IN_LIST libraries)
        add_dependencies(${name} baked_content)
    endif()
endfunction()

# Declares `<folder>_<suffix>` for each folder below the current one; the engine gets one for each of its areas.
# `finish` is called with each program's name.
function(sitework_program_per_folder suffix finish)
    file(GLOB folders CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} * engine/*)
    list(REMOVE_ITEM folders engine)
    foreach(folder IN LISTS folders)
        string(REGEX REPLACE "/.*" "" layer ${folder})
        get_property(isLayer GLOBAL PROPERTY SITEWORK_LIBRARIES_${layer} SET)
        if(isLayer)
            file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
            if(sources)
                string(REPLACE "/" "_" name ${folder}_${suffix})
                sitework_program(${name} ${layer} ${sources})
                cmake_language(CALL ${finish} ${name})
            endif()
        endif()
    endforeach()
endfunction()
