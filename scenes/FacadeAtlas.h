#pragma once
// The city's building faces: one picture, made in code the first time it is asked for, holding
// strips of window cells (lit and unlit) and shop fronts for each facade style, and the box
// buildings whose walls are mapped onto it floor by floor. Every building of a block shares the
// picture, so a block's buildings stay one draw per material however many windows they show.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>

namespace engine {
struct Picture;
} // namespace engine

namespace scenes {

class FacadeAtlas {
public:
    /// Facade styles, in the picture's order.
    enum Style { Concrete = 0, Brick = 1, Glass = 2, Render = 3, StyleCount = 4 };

    static constexpr int kColumns = 16;       ///< window columns across the picture (repeated along u)
    static constexpr int kCell = 32;          ///< pixels of one window cell (a column by a floor)
    static constexpr int kFloorsPerStrip = 2; ///< floors of an upper strip
    static constexpr int kVariants = 2;       ///< lit patterns per style: 0 mostly dark, 1 mostly lit
    static constexpr int kShopColumns = 2;    ///< columns one shop front spans
    static constexpr int kGroundRows = 64;    ///< pixels of the ground floor's strip
    static constexpr int kRoofRows = 16;      ///< pixels of a style's plain roof patch
    static constexpr int kWidth = kColumns * kCell;
    static constexpr int kHeight = 1024;
    static constexpr float kGroundFloor = 4.5f; ///< metres: the shop floor's height
    static constexpr float kStorey = 3.4f;      ///< metres: an upper floor's height, about

    /// Top pixel row of the upper-floor strip of `style` in lit pattern `variant`.
    static int upperRow(int style, int variant);
    /// Top pixel row of the ground-floor strip (shop fronts, doors) of `style`.
    static int groundRow(int style);
    /// Top pixel row of the plain roof patch of `style`.
    static int roofRow(int style);
    /// Metres a window column of `style` spans, about (glass towers have narrower panes).
    static float columnWidth(int style);

    /// The picture (kWidth x kHeight), made once and shared; the same pixels on every run.
    /// Alpha below 255 marks what glows: windows lit from inside and the shop windows.
    static const std::shared_ptr<engine::Picture>& picture();

    /// A box building standing on `base` (the centre of its footprint).
    struct Lot {
        engine::Vec3 base{0.0f};
        engine::Vec3 size{10.0f}; ///< width (x), height (y), depth (z), metres
        int style = Concrete;
        float litShare = 0.5f; ///< 0..1: how many of its floors take the mostly-lit pattern
        uint32_t seed = 0;     ///< which pattern each floor pair takes, and where each face's columns start
    };
    /// The building's four walls and its roof (no floor), with uvs into picture(): the bottom
    /// kGroundFloor metres show the style's shop fronts, the floors above whole window cells
    /// (floor lines on cell lines, a whole number of columns across each face), the roof its patch.
    static engine::Mesh building(const Lot& lot);
};

} // namespace scenes
