# Editors and tools that do not read .clangd look for compile_commands.json at the top of the
# tree. Every configure writes one into its build folder; the first build folder configured gets a
# link at the top (a link that is already there, to whichever build, is the developer's to keep).
set(link ${PROJECT_SOURCE_DIR}/compile_commands.json)
if(NOT EXISTS ${link} AND NOT IS_SYMLINK ${link} AND NOT PROJECT_SOURCE_DIR STREQUAL PROJECT_BINARY_DIR)
  file(CREATE_LINK ${CMAKE_BINARY_DIR}/compile_commands.json ${link} RESULT result SYMBOLIC)
endif()
