# Included into the configure step (CMAKE_PROJECT_INCLUDE) by callwalk.sh: once every target
# exists, the game's own objects alone get entry and exit hooks. -O0 keeps every game function
# a call of its own, so a hop inside one file is seen as well as one across files.
function(_twang_callwalk_game)
  if(TARGET twang_game)
    target_compile_options(twang_game PRIVATE -O0 -finstrument-functions-after-inlining)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _twang_callwalk_game)
