/*
 * Keeps a moving ring around the centre stocked with cars. refresh() does the work in a fixed
 * order: drop dead and distant cars, list the positions to keep clear of, lay out candidate spots
 * on the active lanes, then let spawnAt() place cars until the limit or the spots run out.
 * Enabling and a timer in fixedUpdate() both lead there. Each new car is held in m_cars, which
 * decides the count and the removals, and is also given to the manager if there is one.
 */
#include "engine/traffic/TrafficSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/traffic/TrafficLane.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/vehicle/AiDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarPrefab.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float flatDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace

ENGINE_REFLECT(TrafficSpawner) {
    r.field("manager", &TrafficSpawner::manager);
    r.field("lanes", &TrafficSpawner::lanes);
    r.field("maxCars", &TrafficSpawner::maxCars);
    r.field("spawnRadius", &TrafficSpawner::spawnRadius);
    r.field("despawnRadius", &TrafficSpawner::despawnRadius);
    r.field("minPlayerDistance", &TrafficSpawner::minPlayerDistance);
    r.field("minSpacing", &TrafficSpawner::minSpacing);
    r.field("spotSpacing", &TrafficSpawner::spotSpacing);
    r.field("checkInterval", &TrafficSpawner::checkInterval);
    r.field("center", &TrafficSpawner::center);
    r.field("prefabName", &TrafficSpawner::prefabName);
    r.field("carMake", &TrafficSpawner::carMake);
    r.op("Refresh", &TrafficSpawner::refresh);
    r.op("RemoveAll", &TrafficSpawner::removeAll);
}

TrafficSpawner::TrafficSpawner() {
    carMake.name = "Traffic Car";
    carMake.tag = "Traffic";
    carMake.maxspeed = 90.0f;
}

int TrafficSpawner::carCount() const {
    int n = 0;
    for (const auto& c : m_cars) {
        n += (c && !c->destroyPending()) ? 1 : 0;
    }
    return n;
}

TrafficManager* TrafficSpawner::findManager() {
    // The found manager is kept in the reflected field, so the scene is searched again only while
    // that reference is null.
    if (!manager) {
        manager = world().findObjectOfType<TrafficManager>();
    }
    return manager.get();
}

std::vector<TrafficLane*> TrafficSpawner::activeLanes() const {
    std::vector<TrafficLane*> out;
    if (lanes.empty()) {
        for (TrafficLane* l : TrafficLane::enabledLanes()) {
            // The shared lane list spans worlds, so lanes from another world must be filtered out
            // here.
            if (&l->world() == &world()) {
                out.push_back(l);
            }
        }
        return out;
    }
    for (const auto& l : lanes) {
        if (l && l->gameObject().activeInHierarchy()) {
            out.push_back(l.get());
        }
    }
    return out;
}

Vec3 TrafficSpawner::centerPosition() const {
    if (CarController* player = CarController::current();
        player && player->gameObject().activeInHierarchy()) {
        return player->transform().position();
    }
    if (GameObject* c = center.get()) {
        return c->transform().position();
    }
    return transform().position();
}

void TrafficSpawner::onEnable() {
    m_sinceCheck = 0.0f;
    refresh();
}

void TrafficSpawner::onDisable() {
    removeAll();
}

void TrafficSpawner::removeAll() {
    for (const auto& c : m_cars) {
        world().destroy(c.get());
    }
    m_cars.clear();
}

void TrafficSpawner::fixedUpdate() {
    m_sinceCheck += world().fixedDeltaTime();
    if (m_sinceCheck >= checkInterval) {
        // Restarts from zero instead of subtracting the interval, so a long wait leads to one
        // refresh, not several in a row.
        m_sinceCheck = 0.0f;
        refresh();
    }
}

void TrafficSpawner::refresh() {
    const Vec3 centre = centerPosition();
    std::erase_if(m_cars, [&](const Ref<GameObject>& c) {
        if (!c || c->destroyPending()) {
            return true;
        }
        // With the defaults, cars appear up to 150 m away and go beyond 200 m. The band between
        // keeps a car near the edge from being removed and replaced at every refresh.
        if (flatDistance(c->transform().position(), centre) > despawnRadius) {
            world().destroy(c.get());
            return true;
        }
        return false;
    });
    if (carCount() >= maxCars) {
        return;
    }
    // Everything a new car must keep clear of: all traffic and the player.
    std::vector<Vec3> taken;
    TrafficManager* mgr = findManager();
    if (mgr) {
        for (const auto& c : mgr->cars) {
            if (c) {
                taken.push_back(c->transform().position());
            }
        }
    }
    // No null check is needed, as the erase above has just dropped the empty references. Cars also
    // held by the manager are listed twice, which does not change the spacing test.
    for (const auto& c : m_cars) {
        taken.push_back(c->transform().position());
    }
    if (CarController* player = CarController::current()) {
        taken.push_back(player->transform().position());
    }
    // Spots of all lanes, taken in turn lane by lane so traffic spreads over every lane.
    struct Spot {
        TrafficLane* lane;
        Vec3 point;
        Vec3 direction;
        int next;
    };
    std::vector<std::vector<Spot>> perLane;
    // At least 1 m, because a zero or negative step would keep the walk below from ever ending.
    const float spacing = std::max(spotSpacing, 1.0f);
    for (TrafficLane* lane : activeLanes()) {
        std::vector<Spot>& spots = perLane.emplace_back();
        const std::vector<Vec3> pts = lane->worldPoints();
        const size_t n = pts.size();
        if (n < 2) {
            continue;
        }
        // Walk the lane once, dropping a spot every `spacing` metres.
        const size_t segments = lane->loop ? n : n - 1;
        float carry = 0.0f; // distance along the current segment to the next spot
        for (size_t seg = 0; seg < segments; ++seg) {
            const Vec3& a = pts[seg];
            const Vec3& b = pts[(seg + 1) % n];
            const float len = glm::length(b - a);
            if (len < 1e-4f) {
                continue;
            }
            const Vec3 dir = (b - a) / len;
            float d = carry;
            for (; d < len; d += spacing) {
                const Vec3 p = a + dir * d;
                const float fromCentre = flatDistance(p, centre);
                if (fromCentre <= spawnRadius && fromCentre >= minPlayerDistance) {
                    spots.push_back({lane, p, dir, static_cast<int>((seg + 1) % n)});
                }
            }
            // Carries the remainder over so the spacing runs on through corners. With 20 m
            // spacing, a 50 m segment gets spots at 0, 20 and 40; d stops at 60, so the next
            // segment starts its spots at 10 m.
            carry = d - len;
        }
    }
    size_t longest = 0;
    for (const auto& spots : perLane) {
        longest = std::max(longest, spots.size());
    }
    // Takes the first spot of each lane, then the second of each, and so on. With lanes of 3 and 1
    // spots the order is A0, B0, A1, A2, so a low maxCars is not used up by the first lane.
    for (size_t i = 0; i < longest && carCount() < maxCars; ++i) {
        for (const auto& spots : perLane) {
            if (i >= spots.size() || carCount() >= maxCars) {
                continue;
            }
            const Spot& s = spots[i];
            bool free = true;
            for (const Vec3& t : taken) {
                if (flatDistance(t, s.point) < minSpacing) {
                    free = false;
                    break;
                }
            }
            if (!free) {
                continue;
            }
            if (GameObject* car = spawnAt(*s.lane, s.point, s.direction, s.next)) {
                // Later spots in this same pass must also keep minSpacing from the car just
                // placed.
                taken.push_back(s.point);
                m_cars.emplace_back(car);
                if (mgr) {
                    mgr->addCar(car);
                }
            }
        }
    }
}

GameObject* TrafficSpawner::spawnAt(TrafficLane& lane, const Vec3& point, const Vec3& direction,
                                    int nextPoint) {
    // Flattened so the car starts level on a sloping lane; a nearly vertical direction has no
    // usable heading and falls back to kForward.
    const Vec3 flatDir = glm::length(Vec3(direction.x, 0.0f, direction.z)) > 1e-4f
                             ? glm::normalize(Vec3(direction.x, 0.0f, direction.z))
                             : kForward;
    const Quat rotation = lookRotation(flatDir, kUp);
    const Vec3 position = point + kUp * (carMake.rideHeight() + 0.05f);
    GameObject* car = nullptr;
    // A valid `prefab` wins over `prefabName`. An invalid result leads to buildCar(), and the
    // warning appears only when a name was given but not found.
    Prefab chosen =
        prefab.valid() ? prefab : (prefabName.empty() ? Prefab{} : PrefabRegistry::find(prefabName));
    if (!prefabName.empty() && !chosen.valid() && !prefab.valid()) {
        log().warn("traffic spawner '{}': no prefab called '{}'; using the plain traffic car",
                   gameObject().path(), prefabName);
    }
    if (chosen.valid()) {
        car = world().instantiate(chosen, position, rotation);
    } else {
        World::ConstructionScope scope(world());
        car = buildCar(world(), carMake);
        car->transform().setPositionAndRotation(position, rotation);
    }
    if (car == nullptr) {
        return nullptr;
    }
    // Counts up for the spawner's whole life, so a number is not reused after its car has gone; a
    // car rejected below uses one up too.
    ++m_spawned;
    car->setName(car->name() + " " + std::to_string(m_spawned));
    if (car->getComponent<CarController>() == nullptr) {
        log().error("traffic spawner '{}': the traffic prefab has no CarController; removed",
                    gameObject().path());
        world().destroy(car);
        // Null tells refresh() to leave the car out of m_cars and the manager, and the spot stays
        // free for another try.
        return nullptr;
    }
    auto* driver = car->getComponent<AiDriver>();
    if (driver == nullptr) {
        driver = car->addComponent<AiDriver>();
    }
    driver->cruiseSpeed = lane.speedLimit;
    driver->sensorInterval = 10; // the manager reports the cars ahead every step; the ray is for the rest
    // `nextPoint` indexes the same worldPoints() order that refresh() walked, so the car heads for
    // the end of the segment it stands on. On a loop's closing segment that is point 0.
    driver->setWaypoints(lane.worldPoints(), lane.loop, nextPoint);
    return car;
}

} // namespace engine
