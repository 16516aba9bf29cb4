/*
 * Narrows the course levels of one folder down to those laid with the template layout, and counts
 * the playable ones from that same narrowed list.
 */
#include "scenes/TemplateLevels.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>
#include <string>

namespace scenes::vtplay {

std::vector<gameplay::StuntLevel> templateLevels() {
    std::vector<gameplay::StuntLevel> out;
    // Each file is complained about once, not at every read of the list.
    static std::set<std::string> complained;
    for (const gameplay::StuntLevel& level : gameplay::courseLevels(kTemplateLevelFolder)) {
        if (level.templateLayout) {
            out.push_back(level);
        } else if (complained.insert(level.file).second) {
            engine::log().warn("{}: a template level is laid with the course option \"template\": true; "
                               "left out",
                               level.file);
        }
    }
    return out;
}

int templateStuntLevelCount() {
    // The size turns signed before the subtraction, so an empty list gives max(0, -1) = 0; 36
    // levels give 35.
    return std::max(0, static_cast<int>(templateLevels().size()) - 1);
}

} // namespace scenes::vtplay
