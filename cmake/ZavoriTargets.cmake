# One static library per layer, built from every .cpp under its folder, so that adding a
# file never needs a build change. Dependencies only point down:
#   platform <- data <- usb <- emulator
#   platform, data, usb <- core (controller + web) <- widgets <- ui (app, editors, managers, store)
set(ZAVORI_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

function(zavori_collect_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# zavori_add_layer(NAME DIRS dir... [EXCLUDE regex] [DEPENDS target...])
function(zavori_add_layer name)
    cmake_parse_arguments(L "" "EXCLUDE" "DIRS;DEPENDS" ${ARGN})
    zavori_collect_sources(sources ${L_DIRS})
    if(L_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
    endif()
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${name}_placeholder.cpp")
    if(NOT EXISTS "${placeholder}")
        file(WRITE "${placeholder}" "// keeps the library valid while its folder is still empty\n")
    endif()
    add_library(${name} STATIC ${sources} "${placeholder}")
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC zavori_juce ${L_DEPENDS})
    target_compile_options(${name} PRIVATE ${ZAVORI_WARNINGS})
endfunction()

# zavori_add_test_suite(NAME DIRS dir... LINK target... [GUI])
# One executable per suite; every GoogleTest case becomes its own CTest test.
function(zavori_add_test_suite name)
    cmake_parse_arguments(T "" "" "DIRS;LINK" ${ARGN})
    set(files)
    foreach(dir IN LISTS T_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND files ${found})
    endforeach()
    if(NOT files)
        return()
    endif()
    add_executable(${name} ${files} "${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp")
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PRIVATE ${T_LINK} zavori_test_support GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE ${ZAVORI_WARNINGS})
    target_compile_definitions(${name} PRIVATE
        ZAVORI_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        ZAVORI_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZAVORI_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 300)
endfunction()
