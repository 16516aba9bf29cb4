#include "game/state/CountingFigure.h"

#include <algorithm>
#include <cmath>

namespace game {

void CountingFigure::jumpTo(int target) {
    m_from = target;
    m_to = target;
    m_shown = target;
    m_elapsed = kSeconds;
    m_started = true;
}

bool CountingFigure::advance(int target, float seconds) {
    const int before = m_shown;
    if (!m_started) {
        jumpTo(target);
        return true;
    }
    if (target != m_to) {
        // A new figure mid-count runs on from what the player sees now, not from the old target.
        m_from = m_shown;
        m_to = target;
        m_elapsed = 0.0f;
    }
    m_elapsed = std::min(kSeconds, m_elapsed + std::max(0.0f, seconds));
    const double t = static_cast<double>(m_elapsed / kSeconds);
    // Fast at first, settling on the figure: the last digits tick over slowly enough to read.
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);
    const double span = static_cast<double>(m_to) - static_cast<double>(m_from);
    m_shown = m_elapsed >= kSeconds ? m_to : static_cast<int>(std::lround(m_from + span * eased));
    return m_shown != before;
}

} // namespace game
