add_library(module_api INTERFACE)
target_include_directories(module_api INTERFACE ${PROJECT_SOURCE_DIR}/module-api)

# Builds a code image that the host can link from memory and unload again: it shows nothing but its three exports.
function(nbvex_add_module target)
    add_library(${target} MODULE ${ARGN})
    nbvex_strict(${target})
    target_link_libraries(${target} PRIVATE module_api)
    target_compile_options(${target} PRIVATE -fvisibility=hidden)

    # The fuzzer keeps clearing the coverage counters of every library it has seen, even after one is unloaded.
    if(NBVEX_FUZZ)
        target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
    target_link_options(${target} PRIVATE
        -Wl,--as-needed -Wl,--version-script=${PROJECT_SOURCE_DIR}/module-api/Exports.map)
endfunction()
