# The program version comes from the VERSION file alone. The build writes it, with the build number,
# into a property list (build/generated/Info.plist) that the program embeds and reads at start.
set(ZAVORI_BUILD_NUMBER "1" CACHE STRING "Build number of this build (CWBuildNumber)")
if(NOT ZAVORI_BUILD_NUMBER MATCHES "^[0-9]+$")
    message(FATAL_ERROR "ZAVORI_BUILD_NUMBER must be a number, not '${ZAVORI_BUILD_NUMBER}'")
endif()

set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/VERSION")

set(ZAVORI_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_SOURCE_DIR}/cmake/Info.plist.in" "${ZAVORI_GENERATED_DIR}/Info.plist" @ONLY)
file(READ "${ZAVORI_GENERATED_DIR}/Info.plist" ZAVORI_INFO_PLIST)
configure_file("${CMAKE_SOURCE_DIR}/cmake/ZavoriInfoPlist.h.in" "${ZAVORI_GENERATED_DIR}/ZavoriInfoPlist.h" @ONLY)
