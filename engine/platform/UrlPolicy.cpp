/*
 * Decides which links may be opened, maintains a caller's list of schemes allowed beyond http and
 * https, and makes text printable for the log. The rules sit in urlRefusal(), where an empty
 * answer means the link passes; one wrapper only asks, the other also logs the reason. Schemes are
 * stored in lower case by addAllowedScheme(), and urlRefusal() relies on that when it compares.
 * The character tests cover ASCII only and do not depend on the locale.
 */
#include "engine/platform/UrlPolicy.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Counts bytes of the input, not of the output: an escaped byte takes four characters, so a logged
// text can reach 200 * 4 + 3 = 803.
constexpr std::size_t kMaxLoggedBytes = 200;

// Schemes a game link has no business using: they run script in the browser or open local files.
constexpr std::array<std::string_view, 4> kForbiddenSchemes = {"javascript", "vbscript", "data", "file"};

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char toLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), toLower);
    return out;
}

// RFC 3986: scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool isSchemeName(std::string_view name) {
    if (name.empty() || !isAlpha(name.front())) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; });
}

// Unreserved, reserved and '%' (escapes are checked separately). Everything else, including space,
// '"', '<', '>', '\\', '^', '`', '{', '|', '}', controls and bytes >= 0x80, has no place in a URL.
bool isUrlChar(char c) {
    if (isAlpha(c) || isDigit(c)) {
        return true;
    }
    constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
    return kAllowed.find(c) != std::string_view::npos;
}

} // namespace

// Returns the first rule the link breaks, as a view of a string literal that stays valid for the
// whole run. The order matters: the later substr() calls rely on the colon and the "://" having
// been found.
std::string_view urlRefusal(std::string_view url, const std::vector<std::string>& extraSchemes) {
    if (url.empty()) {
        return "the link is empty";
    }
    if (url.size() > kMaxUrlLength) {
        return "the link is too long";
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || !isSchemeName(url.substr(0, colon))) {
        return "the link has no scheme (relative or malformed)";
    }
    // Only the link's scheme is lowered; entries of extraSchemes are compared as they stand, so
    // one holding a capital never matches.
    const std::string scheme = lowered(url.substr(0, colon));
    const bool allowed = scheme == "http" || scheme == "https" ||
                         std::find(extraSchemes.begin(), extraSchemes.end(), scheme) != extraSchemes.end();
    if (!allowed) {
        return "the link's scheme is not allowed";
    }
    if (url.substr(colon, 3) != "://") {
        return "the link has no '//' after its scheme";
    }
    const std::string_view rest = url.substr(colon + 3);
    if (rest.substr(0, rest.find_first_of("/?#")).empty()) {
        return "the link names no host";
    }
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (!isUrlChar(url[i])) {
            return "the link holds a space, control character or other character a URL may not hold";
        }
        // The length test comes first so that the two digits are not read past the end: in a link
        // ending in "%4", i + 2 equals the size and the link is refused.
        if (url[i] == '%' && (i + 2 >= url.size() || !isHexDigit(url[i + 1]) || !isHexDigit(url[i + 2]))) {
            return "the link holds a malformed %-escape";
        }
    }
    return {};
}

bool isOpenableUrl(std::string_view url, const std::vector<std::string>& extraSchemes) {
    return urlRefusal(url, extraSchemes).empty();
}

bool vetUrl(std::string_view url, const std::vector<std::string>& extraSchemes) {
    const std::string_view why = urlRefusal(url, extraSchemes);
    if (why.empty()) {
        return true;
    }
    log().warn("openUrl: refused '{}': {}", printableForLog(url), why);
    return false;
}

bool addAllowedScheme(std::vector<std::string>& schemes, std::string_view scheme) {
    std::string_view name = scheme;
    if (name.ends_with("://")) {
        name.remove_suffix(3);
    } else if (name.ends_with(':')) {
        name.remove_suffix(1);
    }
    if (!isSchemeName(name)) {
        log().warn("allowScheme: '{}' is not a URL scheme; ignored", printableForLog(scheme));
        return false;
    }
    std::string lower = lowered(name);
    // Compared after lowering, so "JavaScript" is caught too. This list is consulted only when a
    // scheme is added; urlRefusal() takes its extraSchemes as given.
    if (std::find(kForbiddenSchemes.begin(), kForbiddenSchemes.end(), lower) != kForbiddenSchemes.end()) {
        log().warn("allowScheme: '{}' links run code or read local files; refused", lower);
        return false;
    }
    if (std::find(schemes.begin(), schemes.end(), lower) == schemes.end()) {
        schemes.push_back(std::move(lower));
    }
    return true;
}

std::string printableForLog(std::string_view text) {
    std::string out;
    const std::size_t shown = std::min(text.size(), kMaxLoggedBytes);
    out.reserve(shown + 8);
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, because a plain char may be negative for bytes from 0x80 up and would then
        // give a wrong index into kHex.
        const auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped as well, so a literal "\x0a" in the text cannot be mistaken for
        // an escaped newline. A real newline, 0x0A, splits into 0 and 10 and comes out as "\x0a".
        if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
            constexpr std::string_view kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (text.size() > shown) {
        out += "...";
    }
    return out;
}

} // namespace engine
