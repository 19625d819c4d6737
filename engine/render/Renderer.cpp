/*
 * Runs a world's frame and answers what a device needs to know while drawing it. Components add
 * and remove themselves in the lists; Render turns the billboards, then hands itself to the
 * device, which can ask for the sky, the light and what one camera may see. The lists hold plain
 * pointers in registration order, and that order decides which sky and which light win.
 */
#include "engine/render/Renderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Skybox.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

template <class T>
void CollectVisible(const std::vector<T*>& all, const Camera& camera, std::vector<T*>& out) {
    out.clear();
    for (T* c : all)
        if (camera.cullingMask.Contains(c->gameObject().layer()))
            out.push_back(c);
}

}  // namespace

void Renderer::Render() {
    // Counted before the device check, so frames without a device count too.
    ++frames_;
    if (Camera* cam = Camera::main(world()))
        ApplyBillboards(*cam);
    if (device_ != nullptr)
        device_->DrawFrame(*this);
}

SkyMaterial* Renderer::ActiveSky() const {
    // Walks from the newest back, so a sky enabled without a material does not hide an older one
    // that has one.
    for (auto it = skies_.rbegin(); it != skies_.rend(); ++it)
        if ((*it)->material)
            return (*it)->material.Get();
    return nullptr;
}

Light* Renderer::ActiveLight() const {
    return lights_.empty() ? nullptr : lights_.front();
}

void Renderer::CollectMeshes(const Camera& camera, std::vector<MeshRenderer*>& out) const {
    CollectVisible(meshes_, camera, out);
}
void Renderer::CollectSprites(const Camera& camera, std::vector<SpriteRenderer*>& out) const {
    CollectVisible(sprites_, camera, out);
}
void Renderer::CollectLines(const Camera& camera, std::vector<LineRenderer*>& out) const {
    CollectVisible(lines_, camera, out);
}
void Renderer::CollectParticles(const Camera& camera, std::vector<ParticleSystem*>& out) const {
    CollectVisible(particles_, camera, out);
}

void Renderer::ApplyBillboards(const Camera& camera) {
    // Facing may re-parent nothing, but a hook could disable one; iterate over a copy.
    std::vector<Billboard*> list = billboards_;
    // One that a hook unregisters midway may still be turned in this pass; one registered midway
    // waits for the next call.
    for (Billboard* b : list) b->Face(camera);
}

}  // namespace engine
