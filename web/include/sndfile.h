// The part of libsndfile's interface the game uses, for the browser build: there the sounds are
// read by engine/web/WebSoundFile.cpp (PCM WAVE, and Ogg Vorbis through vorbisfile).
#pragma once

#include <cstdint>

typedef std::int64_t sf_count_t;

struct SF_INFO {
    sf_count_t frames;
    int samplerate;
    int channels;
    int format;
    int sections;
    int seekable;
};

typedef struct SNDFILE_tag SNDFILE;

enum { SFM_READ = 0x10 };

SNDFILE* sf_open(const char* path, int mode, SF_INFO* info);
sf_count_t sf_readf_float(SNDFILE* file, float* out, sf_count_t frames);
int sf_close(SNDFILE* file);
// Why the last sf_open failed.
const char* sf_strerror(SNDFILE* file);
