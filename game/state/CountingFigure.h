#pragma once
// A figure on screen that runs to a new value over a short time instead of jumping to it, as a
// wallet's balance does when cash is paid or spent. The stored balance changes at once; only the
// shown figure counts.
#include <cstdint>

namespace game {

/// The shown side of a counting figure. Plain data of its display (no component, no clock of its
/// own): the display calls advance() once a frame with the value to show and the frame's seconds.
class CountingFigure {
public:
    /// How long a count takes from the old figure to the new one, in real seconds.
    static constexpr float kSeconds = 0.6f;

    /// Moves the shown figure towards `target` by `seconds` of the count; the first call, and any
    /// call after jumpTo(), shows `target` at once. True when the shown figure changed.
    bool advance(int target, float seconds);
    /// Shows `target` at once (a display opened on a screen shows the balance as it is).
    void jumpTo(int target);
    /// The figure shown now.
    int shown() const { return m_shown; }
    /// True while a count is under way.
    bool counting() const { return m_started && m_shown != m_to; }

private:
    int m_from = 0;
    int m_to = 0;
    int m_shown = 0;
    float m_elapsed = 0.0f;
    bool m_started = false;
};

} // namespace game
