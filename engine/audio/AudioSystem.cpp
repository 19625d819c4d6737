/*
 * Stands between the sources and the device, keeping a list of the voices it started so that it
 * can hold them to the limit. The device does not report voices that run out, so the list is
 * brought up to date by asking it whenever a voice starts or a count is wanted. Start and stop
 * voices through this class, or the list and the device drift apart.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Keeps the sound stream apart from the world's stream of the same seed.
constexpr std::uint32_t kSoundSeedSalt = 0x9e3779b9u;
}  // namespace

AudioSystem::AudioSystem(World& world)
    : WorldSystem(world), random_(world.settings().seed ^ kSoundSeedSalt) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(AudioDevice* device) {
    std::vector<AudioSource*> list = sources_;
    // Must come before device_ changes, because a source stops its voice only while the device
    // that issued it is current. The loop after it ends what no source tracks, such as one-shots.
    for (AudioSource* s : list) s->Stop();
    for (const ActiveVoice& v : voices_) this->device().Stop(v.id);
    voices_.clear();
    device_ = device;
}

void AudioSystem::ForgetEndedVoices() {
    AudioDevice& d = device();
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&d](const ActiveVoice& v) { return !d.IsPlaying(v.id); }),
                  voices_.end());
}

int AudioSystem::voicesPlaying() {
    ForgetEndedVoices();
    return static_cast<int>(voices_.size());
}

VoiceId AudioSystem::StartVoice(const AudioClip& clip, const VoiceSettings& settings,
                                float startSeconds, int priority) {
    priority = std::clamp(priority, 0, 256);
    ForgetEndedVoices();
    if (static_cast<int>(voices_.size()) >= voiceLimit_) {
        auto victim = voices_.end();
        for (auto it = voices_.begin(); it != voices_.end(); ++it) {
            // A higher number is less important, and a lower order is older. With voices (priority
            // 128, order 5), (128, 2) and (0, 1), the victim is (128, 2).
            if (victim == voices_.end() || it->priority > victim->priority ||
                (it->priority == victim->priority && it->order < victim->order))
                victim = it;
        }
        // Equal priority is enough to replace: against a victim of 128, a newcomer of 128 gets in
        // and one of 200 is refused.
        if (victim == voices_.end() || victim->priority < priority) {
            ++voicesRefused_;
            return 0;
        }
        device().Stop(victim->id);
        voices_.erase(victim);
        ++voicesReplaced_;
    }
    VoiceId id = device().Play(clip, settings, startSeconds);
    // A voice that is over at once, such as one of an empty clip on the null device, takes no
    // slot, though its id is still returned.
    if (device().IsPlaying(id))
        voices_.push_back({id, priority, nextOrder_++});
    return id;
}

void AudioSystem::StopVoice(VoiceId voice) {
    if (voice == 0)
        return;
    device().Stop(voice);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [voice](const ActiveVoice& v) { return v.id == voice; }),
                  voices_.end());
}

void AudioSystem::Render() {
    AudioDevice& d = device();
    const Transform* ear = nullptr;
    if (!listeners_.empty()) {
        ear = &listeners_.front()->transform();
    } else if (Camera* cam = Camera::main(world())) {
        ear = &cam->transform();
    }
    if (ear != nullptr)
        d.SetListener(ear->position(), ear->rotation());
    for (AudioSource* s : sources_)
        if (s->voice() != 0)
            d.Update(s->voice(), s->CurrentSettings());
    // Comes last, so the time step already uses the settings pushed above. It takes unscaled time,
    // which keeps sound running at its own pace when game time is slowed.
    d.Advance(world().time().unscaledDeltaTime);
}

}  // namespace engine
