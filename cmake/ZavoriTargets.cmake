# One static library per folder of src/, built from every .cpp under it, so that adding a file
# never needs a build change. A library links only the folders below it in the layer map of
# ARCHITECTURE.md, and its compiler sees only the folders it links: each library puts a view of
# its own folder on the include path (build/layers/<folder>/<folder>, a link to src/<folder>),
# which reaches the libraries that link it and no other. An include that points up or sideways
# therefore fails to compile ("No such file"), and a call that does so fails to link.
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

# zavori_layer_view(TARGET folder): the include view of src/<folder>, public to what links TARGET.
function(zavori_layer_view target folder)
    set(view "${CMAKE_BINARY_DIR}/layers/${folder}")
    file(MAKE_DIRECTORY "${view}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${view}/${folder}" SYMBOLIC)
    target_include_directories(${target} PUBLIC "${view}")
endfunction()

# zavori_add_layer(NAME FOLDER folder [EXCLUDE regex] [DEPENDS target...])
function(zavori_add_layer name)
    cmake_parse_arguments(L "" "FOLDER;EXCLUDE" "DEPENDS" ${ARGN})
    zavori_collect_sources(sources src/${L_FOLDER})
    if(L_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
    endif()
    add_library(${name} STATIC ${sources})
    # A static library links nothing itself: its files compile beside those of the libraries it
    # links rather than after them (generated sources still come first), so the deep chain of
    # folders costs the build no parallelism.
    set_target_properties(${name} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
    zavori_layer_view(${name} ${L_FOLDER})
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
    # A suite sees the folders of src/ that it links (their views), as the libraries do.
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE ${T_LINK} zavori_test_support GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE ${ZAVORI_WARNINGS})
    target_compile_definitions(${name} PRIVATE
        ZAVORI_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        ZAVORI_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZAVORI_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 300)
endfunction()
