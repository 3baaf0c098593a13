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
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
if(TWANG_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TWANG_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Fonts for the interface come from Debian's font packages; the build copies them next to the
# assets so the game never reads system paths at run time.
set(TWANG_FONT_FILES
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)
# Copied at configure time into <build>/fonts, where the interface looks first.
set(TWANG_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${TWANG_FONT_DIR})
foreach(font ${TWANG_FONT_FILES})
  if(EXISTS ${font})
    file(COPY ${font} DESTINATION ${TWANG_FONT_DIR})
  else()
    message(WARNING "font ${font} is missing (install fonts-dejavu-core and fonts-droid-fallback); text falls back to other folders")
  endif()
endforeach()
