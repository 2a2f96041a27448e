# The browser build's libraries, under the same target names the desktop build gets from its
# packages, so the targets above link the same way. scripts/web-deps.sh makes build/web-deps.
set(KORVALE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built for the browser")
set(_deps "${KORVALE_WEB_DEPS}")
if(NOT EXISTS "${_deps}/prefix/lib/libSDL2.a" OR NOT EXISTS "${_deps}/imgui/imgui.cpp")
  message(FATAL_ERROR "browser libraries missing in ${_deps}: run scripts/web-deps.sh")
endif()

# JavaScript exceptions: the JSON reader reports bad files by throwing.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Sequences hand over between coroutines by tail calls (every current browser has them).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE "${_deps}/prefix/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${_deps}/prefix/lib/libSDL2.a")

add_library(PkgConfig::TURBOJPEG INTERFACE IMPORTED)
target_include_directories(PkgConfig::TURBOJPEG INTERFACE "${_deps}/prefix/include")
target_link_libraries(PkgConfig::TURBOJPEG INTERFACE "${_deps}/prefix/lib/libturbojpeg.a")

# Dear ImGui's core from its source package, with its own stb copies.
add_library(korvale_imgui STATIC "${_deps}/imgui/imgui.cpp" "${_deps}/imgui/imgui_draw.cpp"
  "${_deps}/imgui/imgui_tables.cpp" "${_deps}/imgui/imgui_widgets.cpp")
target_include_directories(korvale_imgui PUBLIC "${_deps}/imgui")
target_compile_options(korvale_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_link_libraries(PkgConfig::IMGUI INTERFACE korvale_imgui)

# Header-only libraries through a folder that links just them, never all of /usr/include.
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB INTERFACE "${_deps}/include/stb")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${_deps}/include")

# WebGL2 is GL ES 3.0: the headers come with Emscripten, no loader is needed.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# The page loads korvale.js + korvale.wasm + korvale.data; web/index.html is the page.
function(korvale_web_app target)
  set(font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    -sENVIRONMENT=web
    # SDL's Web Audio and event code call these from its own JavaScript.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@${font}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
      ${CMAKE_SOURCE_DIR}/web/korvale-page.js $<TARGET_FILE_DIR:${target}>)
endfunction()
