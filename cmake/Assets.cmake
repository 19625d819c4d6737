# Build-time generators of the game's art and sound. Their outputs are kept in content/ so a
# plain build needs nothing else; `cmake --build <dir> --target ragmerge_assets` redraws them.
# They are built with the project's warnings; stb's headers are the library's own business.
add_executable(ragmerge_spritegen ${CMAKE_SOURCE_DIR}/tools/spritegen/SpriteGenerator.cpp)
target_include_directories(ragmerge_spritegen PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(ragmerge_spritegen SYSTEM PRIVATE /usr/include/stb)
target_link_libraries(ragmerge_spritegen PRIVATE project_warnings)

add_executable(ragmerge_texturegen ${CMAKE_SOURCE_DIR}/tools/texturegen/TextureGenerator.cpp)
target_include_directories(ragmerge_texturegen PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(ragmerge_texturegen SYSTEM PRIVATE /usr/include/stb)
target_link_libraries(ragmerge_texturegen PRIVATE project_warnings)

add_executable(ragmerge_synth ${CMAKE_SOURCE_DIR}/tools/synth/SoundSynthesizer.cpp)
target_include_directories(ragmerge_synth PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ragmerge_synth PRIVATE PkgConfig::SNDFILE project_warnings)

# The music is composed as MIDI and rendered with a GM sound font: tools/synth/render-music.sh.
add_executable(ragmerge_compose ${CMAKE_SOURCE_DIR}/tools/synth/MusicComposer.cpp)
target_include_directories(ragmerge_compose PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ragmerge_compose PRIVATE PkgConfig::SNDFILE project_warnings)

add_custom_target(ragmerge_assets
  COMMAND ragmerge_spritegen ${CMAKE_SOURCE_DIR}/content/sprites
  COMMAND ragmerge_texturegen ${CMAKE_SOURCE_DIR}/content/textures
  COMMAND ragmerge_synth ${CMAKE_SOURCE_DIR}/content/sounds
  DEPENDS ragmerge_spritegen ragmerge_texturegen ragmerge_synth
  COMMENT "Drawing sprites and synthesising sounds into content/"
  VERBATIM)

# The balance tool: simulated play of the whole level list, reported per level.
add_executable(ragmerge_balance ${CMAKE_SOURCE_DIR}/tools/balance/BalanceMain.cpp)
target_link_libraries(ragmerge_balance PRIVATE ragmerge_libs project_warnings)
set_target_properties(ragmerge_balance PROPERTIES OUTPUT_NAME ragmerge-balance)

# Checks the saved state a killed game left behind (scripts/crash-kill.sh).
add_executable(ragmerge_savecheck ${CMAKE_SOURCE_DIR}/tools/savecheck/SaveCheck.cpp)
target_link_libraries(ragmerge_savecheck PRIVATE SQLite::SQLite3 nlohmann_json::nlohmann_json
                                                 project_warnings)
