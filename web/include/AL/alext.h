// The browser build's OpenAL (Emscripten's, over Web Audio) has no extension header. These are
// the loopback names from OpenAL Soft's, so the code compiles; the browser reports no
// ALC_SOFT_loopback, so they are never called there.
#pragma once

#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406

typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
