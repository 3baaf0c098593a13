# Every dependency is a Debian package (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(Threads REQUIRED)
# Bullet's default (single precision) build; never the float64 variant.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# stb is header files only: the engine compiles its one implementation file itself
# (src/engine/core/StbImplementation.c), so no distribution's prebuilt stb library is needed.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb::stb INTERFACE IMPORTED)
set_target_properties(stb::stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${STB_INCLUDE_DIR})
# Dear ImGui draws the developer panel, which the game can do without: a distribution without it
# builds a game whose F1 does nothing. Found by its header and library, not a pkg-config file.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui)
find_library(IMGUI_LIBRARY imgui)
if(IMGUI_INCLUDE_DIR AND IMGUI_LIBRARY AND EXISTS ${IMGUI_INCLUDE_DIR}/backends/imgui_impl_sdl.h)
  add_library(imgui::imgui UNKNOWN IMPORTED)
  set_target_properties(imgui::imgui PROPERTIES IMPORTED_LOCATION ${IMGUI_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${IMGUI_INCLUDE_DIR}
                        INTERFACE_COMPILE_DEFINITIONS TWANG_HAS_DEV_PANEL=1
                        INTERFACE_LINK_LIBRARIES stb::stb)
else()
  message(STATUS "Dear ImGui not found: the developer panel is left out")
  add_library(imgui::imgui INTERFACE IMPORTED)
endif()
if(TWANG_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TWANG_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Fonts.cmake)

# What the renderer links for OpenGL: libepoxy finds the entry points of desktop GL and GL ES
# contexts alike.
set(TWANG_GL_LIBS PkgConfig::EPOXY)
