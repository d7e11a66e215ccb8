# The framework, compiled once into a static library that the application, the tools, the tests and modules share.
find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(JUCE_SYSTEM REQUIRED IMPORTED_TARGET
    alsa flac freetype2 gl libcurl libjpeg libpng ogg vorbis vorbisenc vorbisfile zlib)

set(juce_modules
    juce_core juce_cryptography juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_opengl juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils)

get_target_property(juce_root juce::juce_core INTERFACE_JUCE_MODULE_PATH)
add_library(juce STATIC)

foreach(module IN LISTS juce_modules)
    target_sources(juce PRIVATE ${juce_root}/${module}/${module}.cpp)
    target_compile_definitions(juce PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
    list(APPEND NBVEX_JUCE_HEADERS <${module}/${module}.h>)
endforeach()

target_include_directories(juce SYSTEM PUBLIC ${juce_root})
target_compile_definitions(juce PUBLIC
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1 JUCE_STANDALONE_APPLICATION=1 JUCE_WEB_BROWSER=0 JUCE_JACK=1 JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1 JUCE_STRICT_REFCOUNTEDPOINTER=1
    # Objects cross between a module's copy of the framework and ours, which its leak counters cannot follow.
    JUCE_CHECK_MEMORY_LEAKS=0)
target_compile_options(juce PRIVATE -w -fvisibility=hidden $<$<CONFIG:Debug>:-O1>)
target_link_libraries(juce PUBLIC PkgConfig::JUCE_SYSTEM atomic pthread dl rt)
