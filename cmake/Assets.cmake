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
    # The files reach the object through .incbin, which ccache does not see: a cached object would keep the old
    # pictures after one of them has changed. So this one source is compiled without it, whenever a file changes.
    add_library(${target}-assets OBJECT ${source})
    set_target_properties(${target}-assets PROPERTIES CXX_COMPILER_LAUNCHER "")
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${files}")
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}-assets>)
endfunction()
