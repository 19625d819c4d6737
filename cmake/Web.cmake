# The browser build (emcmake cmake, see scripts/web.sh): the same engine/ and game/ sources as
# the desktop build, with engine/web/ in place of the desktop's window, offscreen GL and
# sound-file reader, linked against the libraries web/build-deps.sh builds into
# RAGMERGE_WEB_DEPS. The result is build/web/ragmerge.{js,wasm,data}; scripts/web.sh adds the
# page, the manifest and the service worker.
set(RAGMERGE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Where web/build-deps.sh installed the WebAssembly libraries")
set(WEB_DEPS "${RAGMERGE_WEB_DEPS}")
set(RAGMERGE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS "${WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "no WebAssembly libraries in ${WEB_DEPS}: run ./scripts/web.sh")
endif()

# Components register themselves from static initialisers, so the archives are linked whole, as
# on the desktop; wasm-ld takes the same flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# Exceptions are caught (bad content is reported, not fatal); one thread.
set(WEB_COMPILE_OPTIONS -fexceptions -Wno-deprecated-experimental-coroutine)
add_compile_options(${WEB_COMPILE_OPTIONS})

# The desktop's platform files that the page replaces.
set(WEB_REPLACED
  ${CMAKE_SOURCE_DIR}/engine/render/GameWindow.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/OffscreenContext.cpp
  ${CMAKE_SOURCE_DIR}/engine/platform/RendererThreads.cpp)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(REMOVE_ITEM ENGINE_SOURCES ${WEB_REPLACED})
# No libavcodec in the page: the video recorder stays out (the app builds without it).
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/record/")
add_library(engine STATIC ${ENGINE_SOURCES})
# web/include stands in for the desktop-only headers (libepoxy's GL, libsndfile's reader, OpenAL
# Soft's extensions, the standard coroutine header).
target_include_directories(engine SYSTEM PUBLIC ${CMAKE_SOURCE_DIR}/web/include
  ${WEB_DEPS}/include ${WEB_DEPS}/include/bullet ${WEB_DEPS}/include/freetype2
  ${WEB_DEPS}/include/stb)
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(engine PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  RAGMERGE_CONTENT_DIR="/content")
target_link_libraries(engine PRIVATE project_warnings)
target_link_libraries(engine PUBLIC
  ${WEB_DEPS}/lib/libBulletDynamics.a ${WEB_DEPS}/lib/libBulletCollision.a
  ${WEB_DEPS}/lib/libLinearMath.a ${WEB_DEPS}/lib/libfreetype.a ${WEB_DEPS}/lib/libsqlite3.a
  ${WEB_DEPS}/lib/libvorbis.a ${WEB_DEPS}/lib/libz.a)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,engine>" PRIVATE project_warnings)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
add_executable(ragmerge ${APP_SOURCES})
target_link_libraries(ragmerge PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,game>" project_warnings)
set_target_properties(ragmerge PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${RAGMERGE_WEB_OUTPUT}")
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/web)
target_link_options(ragmerge PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  # The game's own loop, suspended at each frame's end until the browser's next animation
  # frame: the desktop's loop runs unchanged (see engine/web/WebGameWindow.cpp).
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,allocateUTF8,UTF8ToString -sEXPORTED_FUNCTIONS=_main,_free
  -lopenal -lidbfs.js
  "SHELL:--js-library ${WEB_PAGE_DIR}/library.js"
  "SHELL:--pre-js ${WEB_PAGE_DIR}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The text's font comes from the system's font folder on the desktop; the page brings its own.
  "SHELL:--preload-file ${RAGMERGE_WEB_FONT}@${RAGMERGE_WEB_FONT}")
set_property(TARGET ragmerge APPEND PROPERTY LINK_DEPENDS
  ${WEB_PAGE_DIR}/library.js ${WEB_PAGE_DIR}/pre.js)
# The stand-in keeps the desktop's header, framebuffer fields and all.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/web/WebOffscreenContext.cpp
  PROPERTIES COMPILE_OPTIONS -Wno-unused-private-field)
