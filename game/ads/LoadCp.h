#pragma once
// A promotion tile: shows its entry's picture and opens its entry's link when tapped.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/RawImage.h"

#include <string>

namespace game {

struct Links;

/// A cross-promotion tile for entry `CpID` of the cpManager. `YourRawImage` is the picture widget; its
/// object also carries the tile's Button and, as child 0, its decoration. The tile is hidden (the
/// widget disabled) until its entry has a picture; a tile whose entry has none yet fetches it itself.
class LoadCp : public engine::Component {
    ENGINE_COMPONENT(LoadCp, engine::Component)
public:
    int CpID = 0;
    engine::Ref<engine::RawImage> YourRawImage;
    /// Run time: the entry's link when the tile was shown.
    std::string link;

    /// The tile's button: logs "link is " and the entry's current link and opens it through the
    /// device (only http, https and the store's own scheme are opened; anything else is refused).
    void OpenLink();

    void start() override;

private:
    Links* entry() const;
    void showPicture();
    engine::Routine fetchPicture();
    engine::Routine fetchLink();
};

} // namespace game
