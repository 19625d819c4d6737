# Build-time generators of the game's art and sound. Their outputs are kept in content/ so a
# plain build needs nothing else; `cmake --build <dir> --target ragmerge_assets` redraws them.
add_executable(ragmerge_spritegen ${CMAKE_SOURCE_DIR}/tools/spritegen/SpriteGenerator.cpp)
target_include_directories(ragmerge_spritegen PRIVATE ${CMAKE_SOURCE_DIR} /usr/include/stb)

add_executable(ragmerge_texturegen ${CMAKE_SOURCE_DIR}/tools/texturegen/TextureGenerator.cpp)
target_include_directories(ragmerge_texturegen PRIVATE ${CMAKE_SOURCE_DIR} /usr/include/stb)

add_executable(ragmerge_synth ${CMAKE_SOURCE_DIR}/tools/synth/SoundSynthesizer.cpp)
target_include_directories(ragmerge_synth PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ragmerge_synth PRIVATE PkgConfig::SNDFILE)

# The music is composed as MIDI and rendered with a GM sound font: tools/synth/render-music.sh.
add_executable(ragmerge_compose ${CMAKE_SOURCE_DIR}/tools/synth/MusicComposer.cpp)
target_include_directories(ragmerge_compose PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ragmerge_compose PRIVATE PkgConfig::SNDFILE)

add_custom_target(ragmerge_assets
  COMMAND ragmerge_spritegen ${CMAKE_SOURCE_DIR}/content/sprites
  COMMAND ragmerge_texturegen ${CMAKE_SOURCE_DIR}/content/textures
  COMMAND ragmerge_synth ${CMAKE_SOURCE_DIR}/content/sounds
  DEPENDS ragmerge_spritegen ragmerge_texturegen ragmerge_synth
  COMMENT "Drawing sprites and synthesising sounds into content/"
  VERBATIM)

# The balance tool: simulated play of the whole level list, reported per level. Its code lives
# in a library of its own so the shipped game carries none of it; the tests link it too.
file(GLOB BALANCE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/balance/*.cpp)
list(REMOVE_ITEM BALANCE_SOURCES ${CMAKE_SOURCE_DIR}/tools/balance/BalanceMain.cpp)
add_library(ragmerge_balance_lib STATIC ${BALANCE_SOURCES})
target_link_libraries(ragmerge_balance_lib PUBLIC ragmerge_libs PRIVATE project_warnings)
add_executable(ragmerge_balance ${CMAKE_SOURCE_DIR}/tools/balance/BalanceMain.cpp)
target_link_libraries(ragmerge_balance PRIVATE ragmerge_balance_lib project_warnings)
set_target_properties(ragmerge_balance PROPERTIES OUTPUT_NAME ragmerge-balance)
target_link_libraries(ragmerge_tests PRIVATE ragmerge_balance_lib)

# Checks the saved state a killed game left behind (scripts/crash-kill.sh).
add_executable(ragmerge_savecheck ${CMAKE_SOURCE_DIR}/tools/savecheck/SaveCheck.cpp)
target_link_libraries(ragmerge_savecheck PRIVATE SQLite::SQLite3 nlohmann_json::nlohmann_json)
