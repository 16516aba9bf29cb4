#pragma once
// Where the cross-promotion entries come from: a small settings file the scene builder reads.
#include "game/ads/cpManager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace game {

/// The promoted apps and the store's link scheme, read from a settings file such as
/// assets/crosspromo/crosspromo.conf. Lines (`#` starts a comment):
///
///   store_scheme = market                          links of this scheme may be opened too
///   entry = NAME | TEXT ADDRESS | PICTURE ADDRESS   one promoted app, in order
///
/// An address with a scheme (http://, https://, file://) is used as written; one without is a file
/// beside the settings file, turned into a file:// address, so the shipped defaults work offline.
/// Bad lines are logged with their line number and skipped.
struct CrossPromoSettings {
    std::vector<Links> links;
    std::vector<std::string> storeSchemes;

    /// Reads `file`; a missing file, or one that is not a regular file (a folder, a pipe), is logged
    /// and gives no entries.
    static CrossPromoSettings load(const std::filesystem::path& file);
    /// The shipped settings file: assets/crosspromo/crosspromo.conf of the source tree.
    static std::filesystem::path defaultFile();
    /// Lets the device open links of the store schemes (DeviceServices::allowScheme).
    void allowStoreSchemes() const;
};

} // namespace game
