#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Camera;
class Skybox;
class SkyMaterial;
class Light;
class MeshRenderer;
class SpriteRenderer;
class SpriteMask;
class LineRenderer;
class ParticleSystem;
class Billboard;
class RenderDevice;

// The world's drawing system. Renderer components register themselves while active and
// enabled; Render() (the frame's render phase) turns billboards to the camera and hands the
// frame to the attached device. With no device attached (tests, headless runs) nothing is
// drawn and everything else behaves the same.
class Renderer : public WorldSystem {
public:
    explicit Renderer(World& world) : WorldSystem(world) {}

    void Render() override;

    // Not owned; must outlive its use by this renderer or be detached with nullptr.
    void SetDevice(RenderDevice* device) { device_ = device; }
    RenderDevice* device() const { return device_; }
    // Frames handed to a device (or that would have been, on the null backend).
    std::uint64_t frameCount() const { return frames_; }

    // The sky in force (latest enabled Skybox with a material), or null.
    SkyMaterial* ActiveSky() const;
    // The first registered light, or null.
    Light* ActiveLight() const;

    // Renderers on the camera's culling mask, in registration order.
    void CollectMeshes(const Camera& camera, std::vector<MeshRenderer*>& out) const;
    void CollectSprites(const Camera& camera, std::vector<SpriteRenderer*>& out) const;
    void CollectLines(const Camera& camera, std::vector<LineRenderer*>& out) const;
    void CollectParticles(const Camera& camera, std::vector<ParticleSystem*>& out) const;

    // Turns every billboard to face the camera.
    void ApplyBillboards(const Camera& camera);

    const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
    const std::vector<SpriteMask*>& masks() const { return masks_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    const std::vector<ParticleSystem*>& particles() const { return particles_; }
    // At least the most sprites, lines and particle systems registered at once so far (the
    // lists keep their room).
    std::size_t TransparentRoom() const {
        return sprites_.capacity() + lines_.capacity() + particles_.capacity();
    }

    // Registration, from the components' OnEnable / OnDisable.
    void Add(Skybox& c) { skies_.push_back(&c); }
    void Remove(Skybox& c) { Erase(skies_, &c); }
    void Add(Light& c) { lights_.push_back(&c); }
    void Remove(Light& c) { Erase(lights_, &c); }
    void Add(MeshRenderer& c) { meshes_.push_back(&c); }
    void Remove(MeshRenderer& c) { Erase(meshes_, &c); }
    void Add(SpriteRenderer& c) { sprites_.push_back(&c); }
    void Remove(SpriteRenderer& c) { Erase(sprites_, &c); }
    void Add(SpriteMask& c) { masks_.push_back(&c); }
    void Remove(SpriteMask& c) { Erase(masks_, &c); }
    void Add(LineRenderer& c) { lines_.push_back(&c); }
    void Remove(LineRenderer& c) { Erase(lines_, &c); }
    void Add(ParticleSystem& c) { particles_.push_back(&c); }
    void Remove(ParticleSystem& c) { Erase(particles_, &c); }
    void Add(Billboard& c) { billboards_.push_back(&c); }
    void Remove(Billboard& c) { Erase(billboards_, &c); }

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end())
            list.erase(it);
    }

    RenderDevice* device_ = nullptr;
    std::uint64_t frames_ = 0;
    std::vector<Skybox*> skies_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<SpriteMask*> masks_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Billboard*> billboards_;
};

}  // namespace engine
