#pragma once
// Shows a long text broken into lines: the interface's text draws one line per '\n', so a message
// typed into a hidden source text is copied, wrapped at spaces, into the text the player sees.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class TextWrap : public engine::Component {
    ENGINE_COMPONENT(TextWrap, engine::Component)
public:
    engine::Ref<engine::Text> source; ///< the text as written (it may be hidden)
    engine::Ref<engine::Text> target; ///< where it shows, wrapped
    int maxChars = 60;                ///< characters per line at most (a longer word gets its own line)

    void lateUpdate() override;

    /// `text` with spaces turned into line breaks so no line is longer than `width` characters.
    static std::string wrap(const std::string& text, int width);

private:
    std::string m_last;
};

} // namespace game
