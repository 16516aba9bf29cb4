/*
 * Rewraps the source text into the target when it differs from the last text copied. Breaks
 * replace spaces one for one, so the length never changes.
 */
#include "game/world/TextWrap.h"

namespace game {

ENGINE_REFLECT(TextWrap) {
    r.field("source", &TextWrap::source);
    r.field("target", &TextWrap::target);
    r.field("maxChars", &TextWrap::maxChars);
}

std::string TextWrap::wrap(const std::string& text, int width) {
    std::string out;
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            // The break is not yet in out, hence the + 1 to point past it.
            lineStart = out.size() + 1;
            lastSpace = std::string::npos;
        } else if (c == ' ') {
            lastSpace = out.size();
        }
        out.push_back(c);
        // At width 5, "aa bbb c" overflows on the third b and the space at 2 becomes the break,
        // giving "aa" and "bbb c". A width of 0 or less turns wrapping off.
        if (width > 0 && out.size() - lineStart > static_cast<size_t>(width) &&
            lastSpace != std::string::npos) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

void TextWrap::lateUpdate() {
    if (!source || !target || source->text == m_last) {
        return;
    }
    m_last = source->text;
    target->text = wrap(m_last, maxChars);
}

} // namespace game
