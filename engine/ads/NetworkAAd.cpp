/*
 * Guards the life of one ad object: load(), show() and destroy() check m_state, move it on and
 * only then hand the object to the service, whose queued answers set the later states. The service
 * is reached through a weak link, so an ad may outlive its network; load() and show() then leave
 * the state as it was, while destroy() still works.
 */
#include "engine/ads/NetworkAAd.h"

#include "engine/ads/NetworkAService.h"
#include "engine/core/Log.h"

namespace engine {

NetworkAAd::NetworkAAd(std::weak_ptr<NetworkAService*> service, AdFormat format, std::string unitId,
                       BannerSize size, BannerPosition position, uint64_t serial)
    : m_service(std::move(service)), m_format(format), m_unitId(std::move(unitId)), m_size(size),
      m_position(position), m_serial(serial) {}

// Null in two cases: the link has expired, or the network's destructor has cleared the pointer it
// holds.
NetworkAService* NetworkAAd::service() const {
    const auto link = m_service.lock();
    return link ? *link : nullptr;
}

void NetworkAAd::load(const AdRequest& request) {
    // Other states may load again, even Closed. A showing ad is refused because Loading would
    // overwrite Showing.
    if (m_state == State::Destroyed || m_state == State::Showing) {
        log().warn("ads: network A {} '{}' cannot load while {}", m_serial, m_unitId, stateName(m_state));
        return;
    }
    NetworkAService* s = service();
    if (s == nullptr) {
        log().warn("ads: network A {} '{}' has no network any more; load ignored", m_serial, m_unitId);
        return;
    }
    m_state = State::Loading;
    s->loadAd(*this, request);
}

void NetworkAAd::show() {
    if (m_format == AdFormat::Banner) {
        log().warn("ads: banner '{}' is shown by loading it, not by show()", m_unitId);
        return;
    }
    if (m_state != State::Loaded) {
        log().info("ads: network A {} '{}' is {}, not loaded; nothing shown", m_serial, m_unitId,
                   stateName(m_state));
        return;
    }
    NetworkAService* s = service();
    if (s == nullptr) {
        log().warn("ads: network A {} '{}' has no network any more; show ignored", m_serial, m_unitId);
        return;
    }
    // Set only once a network is found, so an ad without one stays Loaded.
    m_state = State::Showing;
    s->showAd(*this);
}

void NetworkAAd::destroy() {
    if (m_state == State::Destroyed) {
        return;
    }
    // Marked before the service hears of it, so queued answers skip this ad and a second destroy()
    // returns early.
    m_state = State::Destroyed;
    if (NetworkAService* s = service()) {
        s->adDestroyed(*this);
    }
}

const char* NetworkAAd::stateName(State state) {
    switch (state) {
    case State::Idle:
        return "idle";
    case State::Loading:
        return "loading";
    case State::Loaded:
        return "loaded";
    case State::Failed:
        return "failed";
    case State::Showing:
        return "showing";
    case State::Closed:
        return "closed";
    case State::Destroyed:
        break;
    }
    return "destroyed";
}

} // namespace engine
