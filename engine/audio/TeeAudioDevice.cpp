/*
 * Forwards each audio call to a main device and, while one is attached, to a copy. Every voice is
 * remembered with its clip, its latest settings and its id on the copy, since the two devices
 * number their voices separately. SetCopy uses that list to start the running voices on a new
 * copy, and Advance drops the voices that the main device has finished.
 */
#include "engine/audio/TeeAudioDevice.h"

#include <algorithm>

namespace engine {

TeeAudioDevice::Voice* TeeAudioDevice::Find(VoiceId voice) {
    for (Voice& v : voices_)
        if (v.id == voice)
            return &v;
    return nullptr;
}

void TeeAudioDevice::SetCopy(AudioDevice* copy) {
    // The old copy is still called here, so it must be alive when it is detached or replaced.
    // Clearing the ids keeps them from being used on the next copy, which has its own numbering.
    if (copy_ != nullptr)
        for (Voice& v : voices_) {
            copy_->Stop(v.copy);
            v.copy = 0;
        }
    copy_ = copy;
    if (copy_ == nullptr)
        return;
    copy_->SetListener(listenerPosition_, listenerRotation_);
    // Each voice joins with its current settings and at the main device's time: a song 42 seconds
    // in starts at 42 on the copy. Voices that have already ended keep copy id 0.
    for (Voice& v : voices_)
        if (main_.IsPlaying(v.id))
            v.copy = copy_->Play(*v.clip, v.settings, main_.Time(v.id));
}

VoiceId TeeAudioDevice::Play(const AudioClip& clip, const VoiceSettings& settings,
                             float startSeconds) {
    Voice v;
    // Callers only see the main device's id; the copy's id stays inside the record.
    v.id = main_.Play(clip, settings, startSeconds);
    v.clip = &clip;
    v.settings = settings;
    if (copy_ != nullptr)
        v.copy = copy_->Play(clip, settings, startSeconds);
    voices_.push_back(v);
    return v.id;
}

void TeeAudioDevice::Stop(VoiceId voice) {
    main_.Stop(voice);
    if (Voice* v = Find(voice)) {
        if (copy_ != nullptr)
            copy_->Stop(v->copy);
        *v = voices_.back();
        voices_.pop_back();
    }
}

void TeeAudioDevice::Update(VoiceId voice, const VoiceSettings& settings) {
    main_.Update(voice, settings);
    if (Voice* v = Find(voice)) {
        // Stored even with no copy attached, so that a later SetCopy starts the voice with these
        // settings and not those given to Play.
        v->settings = settings;
        if (copy_ != nullptr)
            copy_->Update(v->copy, settings);
    }
}

void TeeAudioDevice::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    main_.SetListener(position, rotation);
    if (copy_ != nullptr)
        copy_->SetListener(position, rotation);
}

void TeeAudioDevice::Advance(float realSeconds) {
    main_.Advance(realSeconds);
    if (copy_ != nullptr)
        copy_->Advance(realSeconds);
    // Voices the speakers finished end on the copy too (it mixes at its own pace).
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [this](const Voice& v) {
                                     // Asked after the main device has advanced, so voices that
                                     // ended in this step are dropped now. The main device alone
                                     // decides: a copy that lags behind is cut off, and one that
                                     // finished early keeps its record until the main voice ends.
                                     if (main_.IsPlaying(v.id))
                                         return false;
                                     if (copy_ != nullptr)
                                         copy_->Stop(v.copy);
                                     return true;
                                 }),
                  voices_.end());
}

}  // namespace engine
