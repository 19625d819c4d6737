/*
 * Plays voices through OpenAL, on the default output or on a loopback device that mixes on
 * request. Open and OpenLoopback both finish in MakeContext, and each playback method calls Use
 * first because al* calls act on whichever context is current. Play gets the clip's cached buffer
 * from BufferFor, sets up a new source with Apply and files it under an id; Find leads later calls
 * from that id back to the source. Advance frees the sources that have stopped, so it has to be
 * called regularly.
 */
#include "engine/audio/OpenAlDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/AudioClip.h"

namespace engine {

// Keeps the ALC types out of the header. renderSamples stays null on an output device; only
// OpenLoopback sets it.
struct OpenAlDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

namespace {

// OpenAL is right-handed; the engine's frame is left-handed (+Z forward).
ALfloat Flip(float z) {
    return -z;
}

// The context current on this process: a window's speakers and a recording's loopback device
// live side by side, and each call goes to its own device's context.
ALCcontext* currentContext = nullptr;

}  // namespace

void OpenAlDevice::Use() {
    // The switch is skipped when this context is already current, which holds only while every
    // change of context also updates currentContext.
    if (impl_->context != nullptr && currentContext != impl_->context) {
        alcMakeContextCurrent(impl_->context);
        currentContext = impl_->context;
    }
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& error) {
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
    d->impl_ = std::make_unique<Impl>();
    d->impl_->device = alcOpenDevice(nullptr);
    // An early return destroys d, whose destructor skips a null context and a null device.
    if (d->impl_->device == nullptr) {
        error = "no OpenAL output device";
        return nullptr;
    }
    const ALCchar* name = alcGetString(d->impl_->device, ALC_DEVICE_SPECIFIER);
    d->name_ = name ? name : "";
    if (!d->MakeContext(nullptr, error))
        return nullptr;
    return d;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int frequency, std::string& error) {
    // The null device asks about the library as a whole: none is open yet, and the function that
    // opens a loopback device must itself be looked up first.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        error = "OpenAL has no loopback support";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || render == nullptr) {
        error = "OpenAL loopback functions are missing";
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
    d->impl_ = std::make_unique<Impl>();
    d->impl_->device = open(nullptr);
    if (d->impl_->device == nullptr) {
        error = "cannot open an OpenAL loopback device";
        return nullptr;
    }
    d->impl_->renderSamples = render;
    d->loopback_ = true;
    d->name_ = "loopback";
    // Key and value pairs, ended by 0. Stereo and float fix the layout that RenderSamples writes.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              frequency,
                              0};
    if (!d->MakeContext(attributes, error))
        return nullptr;
    return d;
}

bool OpenAlDevice::MakeContext(const int* attributes, std::string& error) {
    // Null attributes take the library's defaults. The new context stays current and is recorded
    // in currentContext, so the next Use on another device notices and switches back.
    impl_->context = alcCreateContext(impl_->device, attributes);
    if (impl_->context == nullptr || alcMakeContextCurrent(impl_->context) == ALC_FALSE) {
        error = "cannot create an OpenAL context";
        return false;
    }
    currentContext = impl_->context;
    return true;
}

OpenAlDevice::~OpenAlDevice() {
    if (!impl_)
        return;
    // The order matters: the context must be current for the al* calls, sources go before buffers
    // because OpenAL refuses to delete a buffer still attached to a source, and the context is
    // released and destroyed before its device closes. Clearing currentContext makes the next Use
    // on another device set its own context again.
    if (impl_->context != nullptr) {
        alcMakeContextCurrent(impl_->context);
        for (auto& [id, source] : voices_) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        currentContext = nullptr;
        alcDestroyContext(impl_->context);
    }
    if (impl_->device != nullptr)
        alcCloseDevice(impl_->device);
}

std::uint32_t OpenAlDevice::BufferFor(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it != buffers_.end()) {
        // The map is keyed by address, which a later clip can reuse. The Ref stored with the
        // buffer tells the two apart: it yields this clip only if the buffer was made from it.
        if (it->second.clip.Get() == &clip)
            return it->second.id;
        alDeleteBuffers(1, &it->second.id);  // a new clip at a dead clip's address
        buffers_.erase(it);
    }
    std::vector<std::int16_t> pcm(clip.data().size());
    // Clamping first keeps loud samples from wrapping around in 16 bits: 2.0 becomes 32767, 0.5
    // becomes 16384 and -1.0 becomes -32767.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(clip.data()[i], -1.0f, 1.0f) * 32767.0f));
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.frequency());
    Buffer b;
    b.clip = const_cast<AudioClip*>(&clip);
    b.id = id;
    buffers_[&clip] = b;
    return id;
}

void OpenAlDevice::Apply(std::uint32_t source, const VoiceSettings& s) {
    // OpenAL rejects a negative gain, so anything below 0 is silence. A pitch of 0 or less becomes
    // 0.01, so the voice crawls on instead of being refused.
    alSourcef(source, AL_GAIN, std::max(0.0f, s.volume));
    alSourcef(source, AL_PITCH, std::clamp(s.pitch, 0.01f, 4.0f));
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    // Both branches set the relative flag and the position, since Update may switch a playing
    // voice between the two. A voice that is not spatial sits at the listener's own position and
    // moves with it.
    if (s.spatial) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, s.position.x, s.position.y, Flip(s.position.z));
    } else {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

VoiceId OpenAlDevice::Play(const AudioClip& clip, const VoiceSettings& settings,
                           float startSeconds) {
    Use();
    // The id is used up even when no source is made. Such an id never enters voices_, so IsPlaying
    // answers false, Time answers 0, and Stop and Update do nothing.
    VoiceId id = next_++;
    if (clip.samples() == 0)
        return id;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return id;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    Apply(source, settings);
    // The offset counts within the attached buffer, so it is set after AL_BUFFER, and before
    // alSourcePlay, which starts from it.
    if (startSeconds > 0.0f)
        alSourcef(source, AL_SEC_OFFSET, std::min(startSeconds, clip.length()));
    alSourcePlay(source);
    voices_.emplace_back(id, source);
    return id;
}

std::pair<VoiceId, std::uint32_t>* OpenAlDevice::Find(VoiceId voice) {
    for (auto& v : voices_)
        if (v.first == voice)
            return &v;
    return nullptr;
}

void OpenAlDevice::Stop(VoiceId voice) {
    Use();
    auto* it = Find(voice);
    if (it == nullptr)
        return;
    // The last voice then fills the freed slot. Nothing shifts, but the order of voices_ changes
    // and pointers from an earlier Find no longer hold.
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    *it = voices_.back();
    voices_.pop_back();
}

void OpenAlDevice::Update(VoiceId voice, const VoiceSettings& settings) {
    Use();
    if (auto* it = Find(voice))
        Apply(it->second, settings);
}

bool OpenAlDevice::IsPlaying(VoiceId voice) {
    Use();
    auto* it = Find(voice);
    if (it == nullptr)
        return false;
    // Starts as stopped, so a query that writes nothing reads as an ended voice.
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

float OpenAlDevice::Time(VoiceId voice) {
    Use();
    auto* it = Find(voice);
    // IsPlaying leaves voices_ alone, so the pointer from Find is still good after it. An ended
    // voice reports 0, not its length.
    if (it == nullptr || !IsPlaying(voice))
        return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(it->second, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlDevice::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    Use();
    // OpenAL wants the forward vector, then the up vector. With no rotation, forward (0, 0, 1)
    // flips to (0, 0, -1), which is OpenAL's own default direction.
    glm::vec3 f = rotation * glm::vec3(0, 0, 1), u = rotation * glm::vec3(0, 1, 0);
    const ALfloat orientation[6] = {f.x, f.y, Flip(f.z), u.x, u.y, Flip(u.z)};
    alListener3f(AL_POSITION, position.x, position.y, Flip(position.z));
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlDevice::Advance(float) {
    Use();
    // The delta is unused because OpenAL keeps its own time; a loopback device moves on only as
    // RenderSamples mixes. Looping sources do not stop by themselves, so they stay until Stop.
    for (auto it = voices_.begin(); it != voices_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alDeleteSources(1, &it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlDevice::RenderSamples(float* out, int frames) {
    Use();
    // On an output device this does nothing and leaves out untouched. At 48000 Hz, a sixtieth of a
    // second is 800 frames, or 1600 floats.
    if (loopback_ && impl_->renderSamples != nullptr && frames > 0)
        impl_->renderSamples(impl_->device, out, frames);
}

}  // namespace engine
