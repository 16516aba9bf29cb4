/*
 * Fills the promoted entries with a downloaded picture and link text, using two routines that
 * start together and advance independently. Each routine waits for one request before opening the
 * next and writes its result into the entry at the same index.
 */
#include "game/ads/cpManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/platform/WebRequest.h"

namespace game {

engine::Ref<cpManager> cpManager::instance;

namespace {

const bool kResetRegistered = [] {
    // Drops the static reference on a process reset, so it does not carry over into the next run.
    engine::ProcessState::onReset([] { cpManager::instance = nullptr; });
    return true;
}();

} // namespace

ENGINE_REFLECT_RECORD(Links) {
    r.field("name", &Links::name);
    r.field("TextUrl", &Links::TextUrl);
    r.field("ImageUrl", &Links::ImageUrl);
    r.field("Link", &Links::Link);
}

ENGINE_REFLECT(cpManager) {
    r.field("_links", &cpManager::_links);
    r.staticField("instance", &cpManager::instance);
}

void cpManager::awake() {
    instance = this;
    // Keeping the object across scene loads lets downloads that are still waiting finish after a
    // scene change.
    world().keepOnLoad(&gameObject());
}

void cpManager::start() {
    startRoutine("pictures", pictureRoutine());
    startRoutine("texts", textRoutine());
}

engine::Routine cpManager::pictureRoutine() {
    // The list may change while the routine is suspended, so the entry is addressed by index and
    // the bound is tested again after the wait; a reference held across it could dangle.
    for (size_t i = 0; i < _links.size(); ++i) {
        const auto request = engine::WebRequest::getPicture(_links[i].ImageUrl);
        co_await request->wait();
        // A failed download leaves what the entry has (a tile may have fetched it meanwhile).
        if (request->succeeded() && i < _links.size()) {
            _links[i].CpTexture = request->picture();
        }
    }
}

engine::Routine cpManager::textRoutine() {
    for (size_t i = 0; i < _links.size(); ++i) {
        const auto request = engine::WebRequest::getText(_links[i].TextUrl);
        co_await request->wait();
        // Logged before the success test, so a failed request leaves a line too. The body comes
        // from the network and goes through printableForLog first.
        engine::log().info("{}", engine::printableForLog(request->text()));
        if (request->succeeded() && i < _links.size()) {
            _links[i].Link = request->text();
        }
    }
}

} // namespace game
