# Several build folders (tests, sanitizers, fuzzing) compile the same JUCE modules: share the work.
find_program(ZAVORI_CCACHE ccache)
if(ZAVORI_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER "${ZAVORI_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${ZAVORI_CCACHE}")
endif()
