// The browser build's GL: WebGL 2 through Emscripten's OpenGL ES 3.0 headers, where the desktop
// build loads GL through libepoxy. The engine keeps to the calls the two share.
#pragma once

#include <GLES3/gl3.h>
