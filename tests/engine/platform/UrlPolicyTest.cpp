// Which links the devices agree to open, and how refused ones show up in the log.
#include "engine/platform/UrlPolicy.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Each link is put to both functions, which must agree: the refusal text is empty exactly when the
// link may be opened.
TEST(UrlPolicyTest, OpensOnlyWellFormedWebLinksAndAllowedSchemes) {
    const std::vector<std::string> none;
    const std::vector<std::string> market = {"market"};
    struct Case {
        std::string url;
        // This is a reference, so the lists above have to be declared before the cases and outlive
        // them.
        const std::vector<std::string>& schemes;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"http://example.com", none, true},
        {"https://example.com/privacy?lang=en#top", none, true},
        {"HTTPS://Example.COM/Path", none, true},
        {"hTtP://example.com", none, true},
        {"https://user@example.com:8443/a%20b", none, true},
        {"https://example.com/a;b,c=d&e=$f!'()*+~", none, true},
        {"market://details?id=com.tarmac.game", market, true},
        {"MARKET://details?id=com.tarmac.game", market, true},
        {"market://details?id=com.tarmac.game", none, false},
        {"itms-apps://itunes.example/app", market, false},
        {"javascript:alert(1)", none, false},
        {"JavaScript://%0aalert(1)", none, false},
        {"file:///etc/passwd", none, false},
        {"data:text/html,<b>hi</b>", none, false},
        {"https://x; rm -rf /", none, false},
        {"https://example.com/a b", none, false},
        {" https://example.com", none, false},
        {"https://example.com/\n", none, false},
        {"https://example.com/\r\nX-Injected: 1", none, false},
        {"https://example.com/\t", none, false},
        {std::string("https://example.com/\0x", 22), none, false},
        {"https://example.com/\x7f", none, false},
        {"https://example.com/\xc3\xa9", none, false},
        {"https://example.com/\"quoted\"", none, false},
        {"https://example.com/<script>", none, false},
        {"https://example.com/a\\b", none, false},
        {"https://example.com/a|b", none, false},
        {"https://example.com/`id`", none, false},
        {"https://example.com/%zz", none, false},
        {"https://example.com/%4", none, false},
        {"https://example.com/%4g", none, false},
        {"https://example.com/%4F%e9", none, true},
        {"", none, false},
        {"example.com", none, false},
        {"/privacy.html", none, false},
        {"//example.com/path", none, false},
        {"https:example.com", none, false},
        {"https:/example.com", none, false},
        {"https://", none, false},
        {"https:///etc/passwd", none, false},
        {"https://?q=1", none, false},
        {"-https://example.com", none, false},
        {"ftp://example.com/file", none, false},
        {"https://example.com/" + std::string(kMaxUrlLength, 'a'), none, false},
    };
    for (const Case& c : cases) {
        // Several links hold control bytes, so failure messages show them in escaped form.
        EXPECT_EQ(isOpenableUrl(c.url, c.schemes), c.openable) << printableForLog(c.url);
        EXPECT_EQ(urlRefusal(c.url, c.schemes).empty(), c.openable) << printableForLog(c.url);
    }
}

// The limit is inclusive. The prefix has 20 characters, so filling up with kMaxUrlLength - 20
// letters lands exactly on it, and one letter more is refused.
TEST(UrlPolicyTest, LongestAllowedLinkIsAccepted) {
    const std::string prefix = "https://example.com/";
    EXPECT_TRUE(isOpenableUrl(prefix + std::string(kMaxUrlLength - prefix.size(), 'a'), {}));
    EXPECT_FALSE(isOpenableUrl(prefix + std::string(kMaxUrlLength - prefix.size() + 1, 'a'), {}));
}

TEST(UrlPolicyTest, AllowedSchemesAreNormalisedAndDangerousOnesRefused) {
    struct Case {
        const char* given;
        bool accepted;
        const char* stored; // what the list holds afterwards (nullptr: nothing)
    };
    for (auto [given, accepted, stored] : {
             Case{"market", true, "market"},
             Case{"Market", true, "market"},
             Case{"market:", true, "market"},
             Case{"market://", true, "market"},
             Case{"itms-apps", true, "itms-apps"},
             Case{"javascript", false, nullptr},
             Case{"JavaScript://", false, nullptr},
             Case{"file", false, nullptr},
             Case{"data:", false, nullptr},
             Case{"vbscript", false, nullptr},
             Case{"", false, nullptr},
             Case{"://", false, nullptr},
             Case{"1market", false, nullptr},
             Case{"mar ket", false, nullptr},
             Case{"market://details", false, nullptr},
         }) {
        // A fresh list per case, so that what it holds afterwards comes from this one call.
        std::vector<std::string> schemes;
        EXPECT_EQ(addAllowedScheme(schemes, given), accepted) << given;
        if (stored != nullptr) {
            EXPECT_EQ(schemes, std::vector<std::string>{stored}) << given;
        } else {
            // A refusal must leave the list as it was, not only return false.
            EXPECT_TRUE(schemes.empty()) << given;
        }
    }
}

TEST(UrlPolicyTest, AllowingASchemeTwiceKeepsOneEntry) {
    std::vector<std::string> schemes;
    EXPECT_TRUE(addAllowedScheme(schemes, "market"));
    EXPECT_TRUE(addAllowedScheme(schemes, "MARKET://"));
    EXPECT_EQ(schemes, std::vector<std::string>{"market"});
}

TEST(UrlPolicyTest, RefusalIsLoggedWithTheLinkMadeSafe) {
    clearLogLines();
    EXPECT_FALSE(vetUrl("https://example.com/\nfake log line", {}));
    EXPECT_TRUE(logContains("openUrl: refused 'https://example.com/\\x0afake log line'"));
    // A raw newline would let the rest of the link pass for a log line of its own, so no logged
    // line may contain one.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }

    clearLogLines();
    // An accepted link leaves no trace in the log.
    EXPECT_TRUE(vetUrl("https://example.com", {}));
    EXPECT_TRUE(logLines().empty());
}

TEST(UrlPolicyTest, PrintableForLogEscapesAndCuts) {
    EXPECT_EQ(printableForLog("plain text"), "plain text");
    // The length of 10 is given because the zero byte would otherwise end the string after "a".
    // The backslash is escaped too, as \x5c, so a literal backslash in the text cannot be mistaken
    // for the start of an escape.
    EXPECT_EQ(printableForLog(std::string("a\0b\x1b[31m\\\xff", 10)), "a\\x00b\\x1b[31m\\x5c\\xff");
    // 300 characters are cut to the first 200, and the three dots come on top, making 203.
    const std::string cut = printableForLog(std::string(300, 'x'));
    EXPECT_EQ(cut, std::string(200, 'x') + "...");
}

} // namespace
} // namespace engine
