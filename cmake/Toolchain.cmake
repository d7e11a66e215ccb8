set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only -gdwarf-4 -DDEBUG")
set(NBVEX_SANITIZERS "" CACHE STRING "The value of -fsanitize, or empty")

# Everything is position independent: modules link the same framework library as the application.
add_compile_options(-fPIC -ffunction-sections -fdata-sections)
add_link_options(-fuse-ld=mold -Wl,--gc-sections)

if(NBVEX_SANITIZERS)
    # A module has its own copy of every type's description, which the vptr and function checks take for another type.
    set(sanitize -fsanitize=${NBVEX_SANITIZERS} -fno-sanitize=vptr,function -fno-sanitize-recover=all
                 -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/SanitizerIgnoreList.txt)
    add_compile_options(${sanitize} -fno-omit-frame-pointer)
    add_link_options(${sanitize})
endif()

# Everything is instrumented for the fuzzer's coverage, so that it learns its way through the framework's readers too.
option(NBVEX_FUZZ "Build the fuzz targets" OFF)
if(NBVEX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link -gline-tables-only)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1
        CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")

    # CMake would name the header's source as well, by a path that differs from one checkout to the next.
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()

# Marks a target as our own code, in which a warning is an error.
function(nbvex_strict target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wimplicit-fallthrough -Werror)
endfunction()

# Precompiles system headers. The result holds the path of its build folder, so ccache is given a checksum of what
# went into it instead, and checkouts in different folders share their objects.
function(nbvex_precompile target)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    get_target_property(folder ${target} BINARY_DIR)
    set(stem ${folder}/CMakeFiles/${target}.dir/cmake_pch.hxx)
    file(CONFIGURE OUTPUT ${stem}.pch.sum CONTENT "${JUCE_VERSION} ${CMAKE_CXX_COMPILER_VERSION} ${ARGN}")
endfunction()

# Adds every sub-folder that has a list of its own, so that a new folder changes no other file.
macro(nbvex_add_folders)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endmacro()
