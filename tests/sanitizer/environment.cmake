# The environment that the tests run in under the address sanitizer.
#
# The GL driver is loaded when a test makes its first context and unloaded again when the display is closed, before
# the leak check runs at exit. What the driver still holds then shows up as leaks from an unknown module. Loading it
# at start-up keeps it until the process ends, so the check sees its allocations as still reachable and any report
# names the module it came from.
# Each holds one entry, so that it passes whole through the discovery of the test programs.
set(sitework_test_environment)
set(sitework_test_options)

# Gives the tests of the calling folder this environment, beside what a test sets for itself. Called once in the
# folder's file; the environment is given when the whole file has been read, so a test added after the call has it
# too.
function(sitework_apply_test_environment)
    cmake_language(DEFER CALL sitework_apply_test_environment_now)
endfunction()

function(sitework_apply_test_environment_now)
    get_property(folderTests DIRECTORY PROPERTY TESTS)
    if(sitework_test_environment AND folderTests)
        set_property(TEST ${folderTests} APPEND PROPERTY ENVIRONMENT "${sitework_test_environment}")
        set_property(TEST ${folderTests} APPEND PROPERTY ENVIRONMENT_MODIFICATION "${sitework_test_options}")
    endif()
endfunction()

if(NOT SITEWORK_SANITIZE)
    return()
endif()

set(sitework_test_options "LSAN_OPTIONS=set:suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")

find_library(SITEWORK_EGL_VENDOR NAMES libEGL_mesa.so.0 EGL_mesa)
get_filename_component(libraryFolder "${SITEWORK_EGL_VENDOR}" DIRECTORY)
find_file(SITEWORK_GL_DRIVER swrast_dri.so HINTS ${libraryFolder}/dri NO_DEFAULT_PATH)
set(preload)
foreach(library SITEWORK_EGL_VENDOR SITEWORK_GL_DRIVER)
    if(${library})
        list(APPEND preload ${${library}})
    endif()
endforeach()
if(preload)
    list(JOIN preload ":" preload)
    list(APPEND sitework_test_environment "LD_PRELOAD=${preload}")
endif()
