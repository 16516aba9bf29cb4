#pragma once
// The web addresses the menus open: the privacy policy, this game's store page and the maker's
// developer page. Placeholders of our own until the store listing exists; kept here so one edit
// changes every screen.
#include <string>

namespace game {

class GameLinks {
public:
    /// The privacy-policy document shown from the consent panel.
    static constexpr const char* kPrivacyPolicy = "https://tarmacgames.example/tarmac/privacy-policy.html";
    /// The store address the package identifier is appended to.
    static constexpr const char* kStorePrefix = "https://play.google.com/store/apps/details?id=";
    /// This game's package identifier.
    static constexpr const char* kPackageId = "com.tarmacgames.tarmac";
    /// The maker's page in the store ("more games").
    static constexpr const char* kDeveloperPage =
        "https://play.google.com/store/apps/developer?id=Tarmac+Games";

    /// The store page of this game: kStorePrefix followed by kPackageId.
    static std::string storePage() { return std::string(kStorePrefix) + kPackageId; }

    /// Hands `link` to the device's browser; a link the device refuses is logged there and nothing
    /// opens. Returns whether the link was handed over.
    static bool open(const std::string& link);
};

} // namespace game
