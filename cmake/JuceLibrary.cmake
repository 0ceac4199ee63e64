# JUCE is compiled once into zavori_juce; the editor, the tools and the tests all link it.
find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZAVORI_JUCE_SYSLIBS REQUIRED IMPORTED_TARGET libcurl freetype2 libpng libjpeg zlib)

add_library(zavori_juce STATIC)
target_link_libraries(zavori_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_formats
        juce::juce_cryptography
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::ZAVORI_JUCE_SYSLIBS
        Threads::Threads
        ${CMAKE_DL_LIBS})
find_package(Threads REQUIRED)
target_compile_definitions(zavori_juce PUBLIC
    JUCE_STANDALONE_APPLICATION=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_CURL=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_USE_XCURSOR=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    DONT_SET_USING_JUCE_NAMESPACE=1)
# JUCE's own headers warn under GCC 12; our code sees them as system headers.
target_include_directories(zavori_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:zavori_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(zavori_juce INTERFACE
    $<TARGET_PROPERTY:zavori_juce,COMPILE_DEFINITIONS>)
set_target_properties(zavori_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
