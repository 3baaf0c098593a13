# Fonts for the interface come from Debian's font packages; the build copies them next to the
# assets so the game never reads system paths at run time. Shared by the desktop and web builds.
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
