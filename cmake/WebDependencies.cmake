# The web build's dependencies, under the same target names cmake/Dependencies.cmake gives the
# desktop build, so the engine's CMake files link the same names on both.
#
# - SDL2, SDL2_mixer, Bullet and SQLite are built from Debian's source packages by
#   `scripts/web.sh deps` into TWANG_WEB_PREFIX (see cmake/web-deps/).
# - nlohmann-json, fmt, spdlog and stb are header-only here, taken from their Debian packages.
#   Each one's folder is staged on its own under <build>/web-include, so the web compile sees
#   exactly those headers and never the host's /usr/include (whose other headers are for Linux).
# - There are no threads on the web, so Threads::Threads is empty.
# - libepoxy and Dear ImGui have no web targets: the GL calls come from emscripten's GLES3
#   headers, and the developer panel is a desktop tool.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/WebDependencies.cmake is for the emscripten build")
endif()

get_filename_component(_twang_repo "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(TWANG_WEB_PREFIX "${_twang_repo}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web.sh deps installed the WebAssembly libraries")
if(NOT EXISTS "${TWANG_WEB_PREFIX}/.built")
  message(FATAL_ERROR "The web libraries are not built in ${TWANG_WEB_PREFIX}: run `bash scripts/web.sh deps`")
endif()

# A static library built by web.sh deps, as an imported target.
function(_twang_web_library target file)
  set(path "${TWANG_WEB_PREFIX}/lib/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: run `bash scripts/web.sh deps`")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${path}")
endfunction()

# SDL2 (includes as <SDL.h>, like the desktop's SDL2 config). WebGL 2 is what gives the
# GL ES 3.0 context the renderer asks for. SDL's audio backend calls two of emscripten's JS
# library functions that are only linked in on request (emscripten's own SDL2 port asks for the
# same two). Their names start with '$', which CMake's Ninja generator escapes once too often on
# a command line, so the list goes through a file (emcc reads -sNAME=@file).
set(_twang_sdl2_js_functions "${CMAKE_BINARY_DIR}/web-link/sdl2-js-functions.json")
file(WRITE "${_twang_sdl2_js_functions}" [=[["$autoResumeAudioContext", "$dynCall"]]=])
_twang_web_library(SDL2::SDL2 libSDL2.a)
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TWANG_WEB_PREFIX}/include/SDL2"
  INTERFACE_LINK_OPTIONS
    "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2;-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_twang_sdl2_js_functions}")

_twang_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TWANG_WEB_PREFIX}/include/SDL2"
  INTERFACE_LINK_LIBRARIES SDL2::SDL2)

# Bullet, single precision, as Debian's pkg-config file names it (-I.../bullet).
_twang_web_library(_twang_bullet_linearmath libLinearMath.a)
_twang_web_library(_twang_bullet_collision libBulletCollision.a)
_twang_web_library(_twang_bullet_dynamics libBulletDynamics.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TWANG_WEB_PREFIX}/include/bullet"
  # Dynamics needs Collision needs LinearMath: the order static linking resolves them in.
  INTERFACE_LINK_LIBRARIES "_twang_bullet_dynamics;_twang_bullet_collision;_twang_bullet_linearmath")

_twang_web_library(SQLite::SQLite3 libsqlite3.a)
set_target_properties(SQLite::SQLite3 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TWANG_WEB_PREFIX}/include")

# Header-only libraries: each Debian include folder is linked, alone, into a staging folder.
set(TWANG_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
function(_twang_stage_headers name debian_dir staged_name)
  if(NOT IS_DIRECTORY "${debian_dir}")
    message(FATAL_ERROR "${debian_dir} is missing (the Debian package with ${name}'s headers is not installed; scripts/web.sh installs it)")
  endif()
  set(dir "${TWANG_WEB_INCLUDE}/${name}")
  file(MAKE_DIRECTORY "${dir}")
  file(CREATE_LINK "${debian_dir}" "${dir}/${staged_name}" SYMBOLIC)
  set(_twang_staged "${dir}" PARENT_SCOPE)
endfunction()

_twang_stage_headers(nlohmann_json /usr/include/nlohmann nlohmann)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_twang_staged}")

_twang_stage_headers(fmt /usr/include/fmt fmt)
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_twang_staged}"
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

_twang_stage_headers(spdlog /usr/include/spdlog spdlog)
add_library(spdlog::spdlog INTERFACE IMPORTED GLOBAL)
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_twang_staged}"
  INTERFACE_COMPILE_DEFINITIONS "SPDLOG_HEADER_ONLY;SPDLOG_FMT_EXTERNAL=1"
  INTERFACE_LINK_LIBRARIES fmt::fmt)

# stb is included as <stb_image.h> (Debian's pkg-config gives -I/usr/include/stb), so its include
# folder is the staged link itself. src/engine/core/StbImplementation.c holds the implementations.
_twang_stage_headers(stb /usr/include/stb stb)
add_library(stb::stb INTERFACE IMPORTED GLOBAL)
set_target_properties(stb::stb PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_twang_staged}/stb")

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The developer panel is a desktop tool: no Dear ImGui here. GL ES 3.0 comes with emscripten.
add_library(imgui::imgui INTERFACE IMPORTED GLOBAL)
set(TWANG_GL_LIBS "")

include(${CMAKE_CURRENT_LIST_DIR}/Fonts.cmake)
