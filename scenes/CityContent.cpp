/*
 * Looks up objects by name in the city's content file and hands them on as built game objects,
 * positions, placements or the road grid's layout. Every query fetches the document afresh from
 * ContentLibrary and searches it through findIn, so no state is kept here. A missing document or
 * name yields null, nullopt, an empty list or the origin, depending on the query.
 */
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
using engine::content::ObjectItem;

std::shared_ptr<const Document> cityDocument() {
    return ContentLibrary::get(kCityFile);
}

namespace {

// A null document returns null without a log line; a missing name warns on every lookup.
const ObjectItem* findIn(const std::shared_ptr<const Document>& doc, std::string_view name) {
    if (!doc) {
        return nullptr;
    }
    const ObjectItem* item = doc->findObject(name);
    if (item == nullptr) {
        engine::log().warn("{}: no object \"{}\"; the city goes without it", doc->file(), name);
    }
    return item;
}

} // namespace

// The result points into the document and carries no ownership of it.
const ObjectItem* cityObject(std::string_view name) {
    return findIn(cityDocument(), name);
}

engine::GameObject* buildCityObject(engine::World& world, std::string_view name, engine::GameObject* parent) {
    // Held for the build: a reload while it runs must not free the items it walks.
    const std::shared_ptr<const Document> doc = cityDocument();
    const ObjectItem* item = findIn(doc, name);
    if (item == nullptr) {
        return nullptr;
    }
    // A non-null item implies a non-null doc, so doc needs no check of its own here.
    engine::content::Report report(doc->file());
    return engine::content::buildObject(*doc, *item, world, report, parent);
}

// Nullopt means the object is missing; an object that gives no position counts as standing at the
// origin.
std::optional<engine::Vec3> cityPosition(std::string_view name) {
    const ObjectItem* item = cityObject(name);
    if (item == nullptr) {
        return std::nullopt;
    }
    return item->position.value_or(engine::Vec3(0.0f));
}

// Takes direct children only, in file order; an unset position or rotation becomes zero.
std::vector<CityPlacement> cityPlacements(std::string_view name) {
    std::vector<CityPlacement> out;
    if (const ObjectItem* item = cityObject(name)) {
        for (const ObjectItem& child : item->children) {
            out.push_back({child.name, child.position.value_or(engine::Vec3(0.0f)),
                           child.rotation.value_or(engine::Vec3(0.0f))});
        }
    }
    return out;
}

std::optional<CityLayout> cityLayout() {
    const std::shared_ptr<const Document> doc = cityDocument();
    const ObjectItem* item = findIn(doc, "env_game");
    if (item == nullptr || !item->params.is_object()) {
        return std::nullopt;
    }
    // The grid's own call reported any problem with these when the city was built: read quietly.
    engine::content::Report quiet(doc->file(), false);
    return CityLayout::read(engine::content::Params(item->params, quiet, item->where));
}

// Without "car_pos" this gives (0, 0, 0), which callers can't tell from an object placed there.
engine::Vec3 citySpawn() {
    return cityPosition("car_pos").value_or(engine::Vec3(0.0f));
}

engine::Vec3 cityEscape() {
    return cityPosition("Escape").value_or(engine::Vec3(0.0f));
}

} // namespace scenes::gameplay
