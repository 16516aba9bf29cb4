#include "scenes/CityContent.h"

#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentParams.h"
#include "engine/content/Document.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"

#include <string>

namespace scenes::gameplay {

using engine::content::ContentLibrary;
using engine::content::Document;
using engine::content::ObjectSpec;

std::shared_ptr<const Document> cityDocument() {
    return ContentLibrary::get(kCityFile);
}

namespace {

const ObjectSpec* findIn(const std::shared_ptr<const Document>& doc, std::string_view name) {
    if (!doc) {
        return nullptr;
    }
    const ObjectSpec* spec = doc->findObject(name);
    if (spec == nullptr) {
        engine::log().warn("{}: no object \"{}\"; the city goes without it", doc->file(), name);
    }
    return spec;
}

} // namespace

const ObjectSpec* cityObject(std::string_view name) {
    return findIn(cityDocument(), name);
}

engine::GameObject* buildCityObject(engine::World& world, std::string_view name, engine::GameObject* parent) {
    // Held for the build: a reload while it runs must not free the specs it walks.
    const std::shared_ptr<const Document> doc = cityDocument();
    const ObjectSpec* spec = findIn(doc, name);
    if (spec == nullptr) {
        return nullptr;
    }
    engine::content::Report report(doc->file());
    return engine::content::buildObject(*doc, *spec, world, report, parent);
}

std::optional<engine::Vec3> cityPosition(std::string_view name) {
    const ObjectSpec* spec = cityObject(name);
    if (spec == nullptr) {
        return std::nullopt;
    }
    return spec->position.value_or(engine::Vec3(0.0f));
}

std::vector<CityPlacement> cityPlacements(std::string_view name) {
    std::vector<CityPlacement> out;
    if (const ObjectSpec* spec = cityObject(name)) {
        for (const ObjectSpec& child : spec->children) {
            out.push_back({child.name, child.position.value_or(engine::Vec3(0.0f)),
                           child.rotation.value_or(engine::Vec3(0.0f))});
        }
    }
    return out;
}

std::optional<CityLayout> cityLayout() {
    const std::shared_ptr<const Document> doc = cityDocument();
    const ObjectSpec* spec = findIn(doc, "env_game");
    if (spec == nullptr || !spec->params.is_object()) {
        return std::nullopt;
    }
    // The grid's own call reported any problem with these when the city was built: read quietly.
    engine::content::Report quiet(doc->file(), false);
    return CityLayout::read(engine::content::Params(spec->params, quiet, spec->where));
}

engine::Vec3 citySpawn() {
    return cityPosition("car_pos").value_or(engine::Vec3(0.0f));
}

engine::Vec3 cityEscape() {
    return cityPosition("Escape").value_or(engine::Vec3(0.0f));
}

} // namespace scenes::gameplay
