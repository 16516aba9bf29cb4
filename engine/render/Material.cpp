/*
 * Makes materials and finds them again by name through one process-wide, mutex-guarded list of
 * weak references. createSky builds on create, which puts the new material on the list, and
 * findByName walks that list in creation order. A material constructed directly is not entered.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace engine {
namespace {

// Weak, so the list never keeps a material alive; dead entries are swept when new ones arrive.
struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<Material>> live;
};

Registry& registry() {
    static Registry r;
    return r;
}

void remember(const std::shared_ptr<Material>& m) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.live, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    r.live.push_back(m);
}

} // namespace

// Ids start at 1, and the atomic step keeps them distinct when threads create materials at once.
uint64_t Material::nextId() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

Material::~Material() = default;

std::shared_ptr<Material> Material::create(std::string name, const Vec4& color, Shading shading) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shading = shading;
    remember(m);
    return m;
}

std::shared_ptr<Material> Material::createSky(std::string name, const Vec4& top, const Vec4& horizon,
                                              const Vec4& ground) {
    // The horizon colour also becomes the main colour.
    auto m = create(std::move(name), horizon, Shading::Sky);
    m->skyTopColor = top;
    m->skyHorizonColor = horizon;
    m->skyGroundColor = ground;
    return m;
}

std::shared_ptr<Material> Material::findByName(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& w : r.live) {
        // The temporary shared reference keeps the material alive through the comparison and the
        // return.
        if (auto m = w.lock(); m && m->name == name) {
            return m;
        }
    }
    return nullptr;
}

} // namespace engine
