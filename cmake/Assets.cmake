# Compiles every file below assets/ into the target, for FindAsset.
function(nbvex_embed_assets target)
    set(root ${PROJECT_SOURCE_DIR}/assets)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*)
    set(index 0)

    foreach(file IN LISTS files)
        file(RELATIVE_PATH name ${root} ${file})
        set(begin nbvexAsset${index})
        string(APPEND data "asm (R\"(.pushsection .rodata\n${begin}: .incbin \"${file}\"\n${begin}End: .byte 0\n.popsection)\");\n"
                           "extern \"C\" [[gnu::visibility (\"hidden\")]] const char ${begin}[], ${begin}End[];\n")
        string(APPEND table "    if (path == \"${name}\") return { ${begin}, ${begin}End };\n")
        math(EXPR index "${index} + 1")
    endforeach()

    set(source ${CMAKE_BINARY_DIR}/generated/Assets.cpp)
    file(CONFIGURE OUTPUT ${source} @ONLY CONTENT
        "#include <string_view>\n@data@\nstd::string_view FindAsset (std::string_view path)\n{\n@table@    return {};\n}\n")
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${files}" SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE ${source})
endfunction()
