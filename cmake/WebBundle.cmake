# The web bundle: twang.js, twang.wasm and twang.data (the content, the fonts and the sounds
# rendered ahead of time, preloaded into the page's file system). scripts/web.sh puts it beside
# the page of web/. Included from src/app/CMakeLists.txt when building with emscripten.
set(TWANG_WEB_SOUNDS "" CACHE PATH "The sounds render_sounds made for the bundle (scripts/web.sh sets it)")
if(NOT TWANG_WEB_SOUNDS OR NOT IS_DIRECTORY "${TWANG_WEB_SOUNDS}")
  message(FATAL_ERROR "TWANG_WEB_SOUNDS must name the folder of rendered sounds (scripts/web.sh build makes it)")
endif()

add_executable(twang main_web.cpp)
target_link_libraries(twang PRIVATE twang_app)
twang_link_game(twang)
target_link_options(twang PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${TWANG_FONT_DIR}@/assets/fonts"
  "SHELL:--preload-file ${TWANG_WEB_SOUNDS}@/cache/rendered-sounds")
# The bundle changes with the content too, which the linker does not know.
file(GLOB_RECURSE _twang_bundled CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/* ${TWANG_WEB_SOUNDS}/*)
set_property(TARGET twang APPEND PROPERTY LINK_DEPENDS ${_twang_bundled})
