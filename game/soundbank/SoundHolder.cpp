/*
 * Finds a sound by pack name, plays it on a source and counts the start. The public play methods
 * check the effects setting and choose an option; PlayOption does the rest, taking its source from
 * OneShotPlayer unless the sound loops. One-shot players form a pool in which an inactive object
 * is free, and the DestroyAfter countdown set in PlayOption makes it inactive again.
 */
#include "game/soundbank/SoundHolder.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/settings/SoundSettings.h"
#include "game/soundbank/DestroyAfter.h"

RAGMERGE_REGISTER_ASSET(SoundHolder)

namespace {
constexpr float kPitchSpread = 0.1f;
}  // namespace

void SoundHolder::SoundOption::Fields(engine::FieldVisitor& v) {
    FIELD(v, clip);
    FIELD(v, volume);
}

void SoundHolder::SoundPack::Fields(engine::FieldVisitor& v) {
    FIELD(v, key);
    FIELD(v, sounds);
}

void SoundHolder::Fields(engine::FieldVisitor& v) {
    FIELD(v, soundPacks);
}

SoundHolder::SoundPack* SoundHolder::GetSoundPack(const std::string& packName) {
    for (SoundPack& pack : soundPacks)
        if (pack.key == packName)
            return &pack;
    return nullptr;
}

// The result points into the pack's own vector, so it must not be kept across changes to that
// vector. Its clip may still be empty, which PlayOption checks.
SoundHolder::SoundOption* SoundHolder::GetRandomSound(const std::string& key) {
    SoundPack* pack = GetSoundPack(key);
    engine::World* world = engine::World::Current();
    if (pack == nullptr || pack->sounds.empty() || world == nullptr)
        return nullptr;
    auto& random = world->GetSystem<engine::AudioSystem>().random();
    return &pack->sounds[random.Range(0, static_cast<int>(pack->sounds.size()))];
}

engine::AudioSource* SoundHolder::PlayFromSoundPack(const std::string& packName, bool isLoop) {
    if (!SoundSettings::EffectsOn())
        return nullptr;
    SoundOption* option = GetRandomSound(packName);
    if (option == nullptr)
        return nullptr;
    return PlayOption(*option, isLoop, packName);
}

engine::AudioSource* SoundHolder::PlayFromSoundPack(const std::string& packName, int id,
                                                    bool isLoop) {
    if (!SoundSettings::EffectsOn())
        return nullptr;
    SoundPack* pack = GetSoundPack(packName);
    // A pack with two options accepts 0 and 1; other indexes give null.
    if (pack == nullptr || id < 0 || id >= static_cast<int>(pack->sounds.size()))
        return nullptr;
    return PlayOption(pack->sounds[id], isLoop, packName);
}

void SoundHolder::PlayClip(engine::AudioClip* clip) {
    if (clip == nullptr || !SoundSettings::EffectsOn())
        return;
    // A temporary option is enough, because PlayOption reads it before returning and keeps no
    // reference to it. The start is counted under the clip's name.
    SoundOption option;
    option.clip = clip;
    PlayOption(option, false, clip->name());
}

engine::AudioSource* SoundHolder::OneShotPlayer(engine::World& world, engine::Transform* parent) {
    // Drops references that no longer hold a source, since the loop below dereferences each one it
    // visits.
    oneShotPlayers_.erase(
        std::remove_if(oneShotPlayers_.begin(), oneShotPlayers_.end(),
                       [](const engine::Ref<engine::AudioSource>& source) { return !source; }),
        oneShotPlayers_.end());
    for (const engine::Ref<engine::AudioSource>& source : oneShotPlayers_) {
        engine::GameObject& player = source->gameObject();
        if (player.activeSelf())
            continue;
        // The main camera may differ from the one used for the player's last sound.
        if (player.transform().parent() != parent)
            player.transform().SetParent(parent, false);
        player.transform().SetLocalPosition(glm::vec3(0.0f));
        player.SetActive(true);
        return source.Get();
    }
    engine::GameObject* player = world.CreateGameObject("AudioPlayer", parent);
    player->transform().SetLocalPosition(glm::vec3(0.0f));
    auto* source = player->AddComponent<engine::AudioSource>();
    // PlayOption starts playback itself, once the clip, pitch and volume are set.
    source->playOnAwake = false;
    player->AddComponent<DestroyAfter>();
    oneShotPlayers_.emplace_back(source);
    return source;
}

engine::AudioSource* SoundHolder::PlayOption(const SoundOption& option, bool isLoop,
                                             const std::string& packName) {
    engine::World* world = engine::World::Current();
    if (!option.clip || world == nullptr)
        return nullptr;
    engine::Camera* camera = engine::Camera::main(*world);
    engine::Transform* parent = camera != nullptr ? &camera->transform() : nullptr;
    engine::AudioSource* source = nullptr;
    // A looping source gets no DestroyAfter and stays out of the pool, so no later play can take
    // it over.
    if (isLoop) {
        engine::GameObject* player = world->CreateGameObject("AudioPlayer", parent);
        player->transform().SetLocalPosition(glm::vec3(0.0f));
        source = player->AddComponent<engine::AudioSource>();
    } else {
        source = OneShotPlayer(*world, parent);
    }
    auto& random = world->GetSystem<engine::AudioSystem>().random();
    // A pooled source still carries the values of its last sound, so each of these is set again
    // before Play.
    source->clip = option.clip;
    // Gives a pitch between about 0.9 and 1.1, so repeats of one clip vary.
    source->pitch = 1.0f + random.Range(-kPitchSpread, kPitchSpread);
    source->volume = option.volume;
    source->loop = isLoop;
    source->Play();
    // Relies on OneShotPlayer having added DestroyAfter to each player it creates. Without this
    // countdown the player would stay active and never be reused.
    if (!isLoop)
        source->GetComponent<DestroyAfter>()->BeginDeactivate(option.clip->length());
    // Counted only here, past the checks, so muted or missing sounds do not add to the totals.
    ++startedCounts_[packName];
    return source;
}

std::string SoundHolder::StartedSummary() const {
    std::vector<std::pair<std::string, int>> counts(startedCounts_.begin(), startedCounts_.end());
    // The map yields names in order and the stable sort keeps that order for ties: A 3, B 5, C 3
    // becomes \"B 5, A 3, C 3\".
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (const auto& [name, count] : counts) {
        if (!text.empty())
            text += ", ";
        text += name + " " + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}
