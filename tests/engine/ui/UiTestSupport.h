#pragma once
// A headless world with the pointer router installed, plus small recorders for interface events.
#include "engine/core/Log.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace engine {
// Beside Rect (not in a test namespace) so that failure messages find it.
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
} // namespace engine

namespace ui_test {

/// Expects `got` to be `want` on every side, to a thousandth of a canvas pixel.
inline void expectRect(const engine::Rect& got, const engine::Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << got << " vs " << want;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << got << " vs " << want;
    EXPECT_NEAR(got.w, want.w, 1e-3f) << got << " vs " << want;
    EXPECT_NEAR(got.h, want.h, 1e-3f) << got << " vs " << want;
}

/// A test world with a UiSystem and the default screen size; restores the screen size afterwards.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() : ui(engine::UiSystem::install(tw.world())) {
        engine::Canvas::setScreenSize(engine::Canvas::kReferenceSize);
    }
    ~UiFixture() override { engine::Canvas::setScreenSize(engine::Canvas::kReferenceSize); }

    engine::World& world() { return tw.world(); }

    /// A full tap at `p` by pointer `id`.
    void tap(engine::Vec2 p, int id = 1) {
        ui.pointerDown(id, p);
        ui.pointerUp(id, p);
    }

    testing_support::TestWorld tw;
    engine::UiSystem& ui;
};

/// Appends one line per event it hears to `lines`, so a test can check which events fired in order.
struct EventLog {
    std::vector<std::string> lines;

    void listen(engine::Button& b, const std::string& name) {
        b.onPointerDown.addListener([this, name] { lines.push_back(name + " down"); });
        b.onPointerUp.addListener([this, name] { lines.push_back(name + " up"); });
        b.onClick.addListener([this, name] { lines.push_back(name + " click"); });
    }
    void clear() { lines.clear(); }
};

using Lines = std::vector<std::string>;

} // namespace ui_test
