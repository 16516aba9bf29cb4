#pragma once
// The cross-promotion downloads: a picture and a link for each promoted app, once per launch.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/platform/Picture.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// One promoted app (`cpManager::Links`). The addresses are set in the scene; Link and CpTexture are
/// filled by the downloads.
struct Links {
    ENGINE_RECORD(Links)
    std::string name;     ///< label, not used by the code
    std::string TextUrl;  ///< address of a text whose whole body is the link to open
    std::string ImageUrl; ///< address of the picture to show
    std::string Link;     ///< run time: the downloaded link text (empty until downloaded)
    /// Run time: the downloaded picture (null until downloaded). Not reflected: pixels have no text form.
    std::shared_ptr<engine::Picture> CpTexture;
};

/// Downloads, when it starts, every entry's picture and every entry's link: two routines side by
/// side, each with at most one request open, entries in scene order. Neither checks for errors or
/// retries; a failed download leaves the entry as it was. Keeps itself in `instance` when created;
/// its object survives scene loads.
class cpManager : public engine::Component {
    ENGINE_COMPONENT(cpManager, engine::Component)
public:
    using Links = game::Links;

    std::vector<Links> _links;

    /// The live manager, or null.
    static engine::Ref<cpManager> instance;

    void awake() override;
    void start() override;

private:
    engine::Routine pictureRoutine();
    engine::Routine textRoutine();
};

} // namespace game
