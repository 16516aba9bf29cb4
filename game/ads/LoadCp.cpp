#include "game/ads/LoadCp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Button.h"
#include "game/ads/cpManager.h"

namespace game {

ENGINE_REFLECT(LoadCp) {
    r.field("CpID", &LoadCp::CpID);
    r.field("YourRawImage", &LoadCp::YourRawImage);
    r.field("link", &LoadCp::link);
    r.op("OpenLink", &LoadCp::OpenLink);
}

Links* LoadCp::entry() const {
    cpManager* manager = cpManager::instance.get();
    if (manager == nullptr || CpID < 0 || static_cast<size_t>(CpID) >= manager->_links.size()) {
        return nullptr;
    }
    return &manager->_links[static_cast<size_t>(CpID)];
}

void LoadCp::start() {
    // Hiding is done on the widget, not its object: this tile may sit on that object, and hiding it
    // would stop the routine that fetches the picture.
    if (YourRawImage) {
        YourRawImage->setEnabled(false);
    }
    Links* e = entry();
    if (e == nullptr) {
        engine::log().warn("LoadCp on '{}': no cross-promotion entry {}", gameObject().path(), CpID);
        return;
    }
    if (!e->CpTexture) {
        startRoutine("picture", fetchPicture());
        return;
    }
    showPicture();
}

engine::Routine LoadCp::fetchPicture() {
    const Links* e = entry();
    if (e == nullptr) {
        co_return;
    }
    const auto request = engine::WebRequest::getPicture(e->ImageUrl);
    co_await request->wait();
    Links* now = entry(); // the manager may have gone meanwhile
    if (!request->succeeded() || now == nullptr) {
        co_return; // no picture: the tile stays hidden
    }
    now->CpTexture = request->picture();
    showPicture();
}

void LoadCp::showPicture() {
    Links* e = entry();
    if (e == nullptr || !YourRawImage) {
        return;
    }
    YourRawImage->texture = e->CpTexture;
    YourRawImage->setEnabled(true);
    engine::GameObject& tile = YourRawImage->gameObject();
    if (auto* button = tile.getComponent<engine::Button>()) {
        button->interactable = true;
    }
    if (tile.childCount() > 0) {
        tile.child(0)->setActive(true);
    }
    if (!e->Link.empty()) {
        link = e->Link;
        return;
    }
    startRoutine("link", fetchLink());
}

engine::Routine LoadCp::fetchLink() {
    const Links* e = entry();
    if (e == nullptr) {
        co_return;
    }
    const auto request = engine::WebRequest::getText(e->TextUrl);
    co_await request->wait();
    engine::log().info("{}", engine::printableForLog(request->text()));
    if (Links* now = entry(); now && request->succeeded()) {
        now->Link = request->text();
    }
}

void LoadCp::OpenLink() {
    const Links* e = entry();
    const std::string target = e ? e->Link : std::string();
    engine::log().info("link is {}", engine::printableForLog(target));
    // The link was downloaded: outside input. The device opens it only when it is an http, https or
    // store address, and never through a shell.
    engine::DeviceServices::current().openUrl(target);
}

} // namespace game
