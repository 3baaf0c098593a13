# `cmake --install` lays the game out the way a desktop expects:
#
#   <prefix>/bin/twang
#   <prefix>/share/twang/assets/...          content, with the fonts in assets/fonts
#   <prefix>/share/applications/twang.desktop
#   <prefix>/share/icons/hicolor/256x256/apps/twang.png
#   <prefix>/share/doc/twang/                 LICENSE, notices, the components' licences
#
# The installed program finds its content relative to itself (bin/../share/twang/assets), so the
# same package works under /usr, /usr/local or a folder it was unpacked into.
include(GNUInstallDirs)
# Debian names the documentation folder after the package, in lower case.
set(TWANG_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/twang)

set(TWANG_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/twang/assets)
# The relative path from the program's folder to the content, for FindAssets.
file(RELATIVE_PATH TWANG_ASSETS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/twang/assets)
target_compile_definitions(twang_app PRIVATE TWANG_INSTALLED_ASSETS="${TWANG_ASSETS_FROM_BIN}")

install(TARGETS twang RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${TWANG_INSTALL_ASSETS})
# The fonts the build copied from Debian's font packages: the content folder is one of the places
# the interface looks for them, so the installed game never reads the system's fonts.
# With each font go the glyph fields the build made for it (tools/glyph_fields).
foreach(font ${TWANG_FONT_FILES})
  get_filename_component(name ${font} NAME)
  get_filename_component(stem ${font} NAME_WE)
  if(EXISTS ${TWANG_FONT_DIR}/${name})
    install(FILES ${TWANG_FONT_DIR}/${name} DESTINATION ${TWANG_INSTALL_ASSETS}/fonts)
    install(FILES ${TWANG_FONT_DIR}/${stem}.fields DESTINATION ${TWANG_INSTALL_ASSETS}/fonts OPTIONAL)
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/twang.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/Icons/Twang.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME twang.png)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.md
              ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${TWANG_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/licenses/ DESTINATION ${TWANG_INSTALL_DOCDIR}/licenses)
