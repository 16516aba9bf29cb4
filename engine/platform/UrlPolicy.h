#pragma once
// Which links the game may hand to the system's browser or store app. Every device checks links
// with these functions, so the desktop, the phone and the test double refuse exactly the same ones.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Longest link, in bytes, a device agrees to open; store and policy links are far shorter.
inline constexpr std::size_t kMaxUrlLength = 4096;

/// Why `url` must not be opened, or an empty view when it may be. A link may be opened when it is
/// non-empty and at most kMaxUrlLength bytes; starts with `http://`, `https://` or `<scheme>://` for a
/// scheme in `extraSchemes` (lower-case names as addAllowedScheme() stores them; the link's scheme is
/// matched case-insensitively); names something before its path, query or fragment; and holds only
/// the characters a URL may hold (RFC 3986), with well-formed %XX escapes. So spaces, control
/// characters, quotes, backslashes and raw non-ASCII bytes are refused: international links must
/// arrive percent-encoded. The returned text is static.
std::string_view urlRefusal(std::string_view url, const std::vector<std::string>& extraSchemes);

/// True when urlRefusal() finds nothing wrong with `url`.
bool isOpenableUrl(std::string_view url, const std::vector<std::string>& extraSchemes);

/// The devices' common gate before opening a link: true when `url` may be opened, otherwise false
/// after one warning line naming the (log-safe) link and the reason.
bool vetUrl(std::string_view url, const std::vector<std::string>& extraSchemes);

/// Adds `scheme` to `schemes` in lower case, once; "market", "Market", "market:" and "market://"
/// all add "market". Returns false with a log line, leaving `schemes` untouched, for text that is not
/// a scheme name and for schemes that run code or reach local files (javascript, vbscript, data,
/// file). http and https are always allowed and need no call.
bool addAllowedScheme(std::vector<std::string>& schemes, std::string_view scheme);

/// `text` made safe for a single log line: backslashes and bytes outside printable ASCII become \xNN
/// (so the line reads unambiguously), and anything past 200 bytes is cut and marked with "...".
std::string printableForLog(std::string_view text);

} // namespace engine
