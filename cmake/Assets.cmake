# Build-time generators of the game's art and sound. Their outputs are kept in content/ so a
# plain build needs nothing else; `cmake --build <dir> --target ragmerge_assets` redraws them.
add_executable(ragmerge_spritegen ${CMAKE_SOURCE_DIR}/tools/spritegen/SpriteGenerator.cpp)
target_include_directories(ragmerge_spritegen PRIVATE ${CMAKE_SOURCE_DIR} /usr/include/stb)

add_executable(ragmerge_synth ${CMAKE_SOURCE_DIR}/tools/synth/SoundSynthesizer.cpp)
target_include_directories(ragmerge_synth PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ragmerge_synth PRIVATE PkgConfig::SNDFILE)

add_custom_target(ragmerge_assets
  COMMAND ragmerge_spritegen ${CMAKE_SOURCE_DIR}/content/sprites
  COMMAND ragmerge_synth ${CMAKE_SOURCE_DIR}/content/sounds
  DEPENDS ragmerge_spritegen ragmerge_synth
  COMMENT "Drawing sprites and synthesising sounds into content/"
  VERBATIM)
