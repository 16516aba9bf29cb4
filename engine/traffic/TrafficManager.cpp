/*
 * Measures how far the next car is in a straight corridor ahead of each traffic car and hands that
 * gap to its AiDriver. A physics step drops dead cars, lines m_drivers up with `cars` by index,
 * takes a snapshot of positions and headings in m_entries, and then compares each driven car with
 * all the others. The work therefore grows with the square of the car count.
 */
#include "engine/traffic/TrafficManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/vehicle/AiDriver.h"
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REFLECT(TrafficManager) {
    r.field("cars", &TrafficManager::cars);
    r.field("laneHalfWidth", &TrafficManager::laneHalfWidth);
    r.field("lookAhead", &TrafficManager::lookAhead);
    r.field("carLength", &TrafficManager::carLength);
    r.field("includePlayer", &TrafficManager::includePlayer);
    r.op("RemoveAll", &TrafficManager::removeAll);
}

void TrafficManager::addCar(GameObject* car) {
    if (car != nullptr) {
        cars.emplace_back(car);
    }
}

int TrafficManager::carCount() const {
    int n = 0;
    for (const auto& c : cars) {
        n += (c && !c->destroyPending()) ? 1 : 0;
    }
    return n;
}

void TrafficManager::removeAll() {
    for (const auto& c : cars) {
        world().destroy(c.get());
    }
    cars.clear();
}

void TrafficManager::onDisable() {
    removeAll();
}

void TrafficManager::fixedUpdate() {
    // Must come first: the loops below dereference the entries of `cars` without a null check.
    std::erase_if(cars, [](const Ref<GameObject>& c) { return !c || c->destroyPending(); });
    // Drivers are looked up once per car; the list is rebuilt when the cars change.
    bool same = m_drivers.size() == cars.size();
    // Comparing owners as well as sizes catches one car leaving and another joining between two
    // steps, which keeps the count equal.
    for (size_t i = 0; same && i < cars.size(); ++i) {
        same = m_drivers[i] && &m_drivers[i]->gameObject() == cars[i].get();
    }
    if (!same) {
        m_drivers.clear();
        for (const auto& c : cars) {
            m_drivers.emplace_back(c->getComponent<AiDriver>());
        }
    }
    m_entries.clear();
    auto flatForward = [](const Transform& t) {
        Vec3 f = t.forward();
        f.y = 0.0f;
        const float l = std::sqrt(f.x * f.x + f.z * f.z);
        return l > 1e-4f ? f / l : kForward;
    };
    for (size_t i = 0; i < cars.size(); ++i) {
        GameObject* c = cars[i].get();
        if (!c->activeInHierarchy()) {
            continue;
        }
        m_entries.push_back({c->transform().position(), flatForward(c->transform()), m_drivers[i].get()});
    }
    if (includePlayer) {
        if (CarController* player = CarController::current();
            player && player->gameObject().activeInHierarchy()) {
            m_entries.push_back({player->transform().position(), flatForward(player->transform()), nullptr});
        }
    }
    for (const Entry& me : m_entries) {
        // Entries without an active driver get no report, but they still count as obstacles for
        // the others.
        if (me.driver == nullptr || !me.driver->isActiveAndEnabled()) {
            continue;
        }
        float gap = 1e9f;
        for (const Entry& other : m_entries) {
            if (&other == &me) {
                continue;
            }
            const Vec3 d(other.position.x - me.position.x, 0.0f, other.position.z - me.position.z);
            const float along = d.x * me.forward.x + d.z * me.forward.z;
            if (along <= 0.0f || along > lookAhead) {
                continue;
            }
            // Sideways offset from the heading line. With forward (0, 0, 1) and a car 1.5 m aside
            // and 20 m on, `along` is 20 and `lateral` 1.5, inside the default 2 m, so the gap is
            // 20 - 4.4 = 15.6 m. The other car's heading plays no part.
            const float lateral = std::abs(d.x * me.forward.z - d.z * me.forward.x);
            if (lateral < laneHalfWidth) {
                gap = std::min(gap, along - carLength);
            }
        }
        // A gap still at its huge starting value means an empty corridor, so nothing is reported.
        // Centres closer than carLength give a negative gap, reported as 0.
        if (gap < 1e8f) {
            me.driver->reportObstacle(std::max(gap, 0.0f));
        }
    }
}

} // namespace engine
