# Engine modules and the game are object libraries: components register themselves from static
# initialisers, which a static archive would drop when nothing refers to them. Executables link
# every object library directly (twang_link_engine / twang_link_game).
set_property(GLOBAL PROPERTY TWANG_ENGINE_MODULES "")

# twang_engine_module(<name> [LIBS <libraries>...])
# Builds src/engine/<name>/*.cpp into the object library eng_<name>.
function(twang_engine_module name)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(eng_${name} OBJECT ${sources})
  target_include_directories(eng_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(eng_${name} PUBLIC ${M_LIBS})
  target_compile_definitions(eng_${name} PUBLIC TWANG_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
  set_property(GLOBAL APPEND PROPERTY TWANG_ENGINE_MODULES eng_${name})
endfunction()

function(twang_link_engine target)
  get_property(mods GLOBAL PROPERTY TWANG_ENGINE_MODULES)
  target_link_libraries(${target} PRIVATE ${mods})
endfunction()

function(twang_link_game target)
  twang_link_engine(${target})
  if(TARGET twang_game)
    target_link_libraries(${target} PRIVATE twang_game)
  endif()
endfunction()
