// A generator's parameters: defaults, values of the wrong kind reported, keys nobody read reported
// when the call ends, and the one-key short forms of course pieces.
#include "engine/content/ContentParams.h"
#include "engine/content/Report.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using engine::content::Params;
using engine::content::Report;
using nlohmann::json;

// Turns each problem into "where: what", in report order, so a test can compare the whole list at
// once. The file name is left out here; Problem::text() is what puts it in front.
std::vector<std::string> texts(const Report& report) {
    std::vector<std::string> out;
    for (const auto& p : report.problems()) {
        out.push_back(p.where + ": " + p.what);
    }
    return out;
}

TEST(ContentParams, AbsentKeysGiveTheDefaultAndPresentOnesTheirValue) {
    const json value = json::parse(R"({"length": 12.5, "laps": 3, "night": true, "name": "Dock",
                                       "at": [1, 2, 3], "tint": [0.5, 0.25, 1]})");
    Report report("a.json", false);
    Params p(value, report, "Track > Course");
    EXPECT_EQ(p.number("length", 1.0f), 12.5f);
    EXPECT_EQ(p.number("width", 4.0f), 4.0f);
    EXPECT_EQ(p.integer("laps", 1), 3);
    EXPECT_EQ(p.integer("jumps", 2), 2);
    EXPECT_TRUE(p.flag("night", false));
    EXPECT_EQ(p.text("name", ""), "Dock");
    EXPECT_EQ(p.vec3("at", engine::Vec3(0.0f)), engine::Vec3(1, 2, 3));
    // Three numbers are enough for a colour, and the alpha then becomes 1: [0.5, 0.25, 1] gives
    // (0.5, 0.25, 1, 1), although the default passed in has alpha 0.
    EXPECT_EQ(p.colour("tint", engine::Vec4(0.0f)), engine::Vec4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(p.colour("other", engine::Vec4(0.1f)), engine::Vec4(0.1f));
    // Comes after all the reads, because a key counts as known only once it has been asked for.
    // Asking for absent keys, as with 'width' and 'jumps', leaves no problem behind.
    p.finish();
    // The streamed message is evaluated only when the check fails, so [0] is not applied to an
    // empty list.
    EXPECT_TRUE(report.empty()) << texts(report)[0];
    EXPECT_FALSE(p.failed());
}

TEST(ContentParams, AValueOfTheWrongKindIsReportedAndTheDefaultUsed) {
    const json value = json::parse(R"({"length": "long", "laps": 2.5, "night": 1, "name": 4, "at": [1, 2],
                                       "tint": [1], "pieces": 3, "sub": [1],
                                       "track": [{"ramp": {}}, 5]})");
    Report report("a.json", false);
    Params p(value, report, "Track > Course");
    EXPECT_EQ(p.number("length", 1.0f), 1.0f);
    // 2.5 is neither rounded nor cut to 2: the default 1 comes back.
    EXPECT_EQ(p.integer("laps", 1), 1);
    // With false as the default, a 1 silently converted to true would show up here.
    EXPECT_FALSE(p.flag("night", false));
    EXPECT_EQ(p.text("name", "x"), "x");
    EXPECT_EQ(p.vec3("at", engine::Vec3(7.0f)), engine::Vec3(7.0f));
    EXPECT_EQ(p.colour("tint", engine::Vec4(1.0f)), engine::Vec4(1.0f));
    EXPECT_TRUE(p.list("pieces").empty());
    EXPECT_EQ(p.list("track").size(), 1u) << "the bare number is not a piece";
    std::unique_ptr<Params> sub;
    EXPECT_FALSE(p.child("sub", sub));
    p.finish();
    // Wrong kinds are reported as they are read, so they stand in the order of the calls above.
    // The unread 'ramp' comes last because it waits for finish(). A key with a wrong value still
    // counts as read, so 'length' is not listed a second time as unknown.
    EXPECT_EQ(texts(report), (std::vector<std::string>{
                                 "Track > Course: 'length' should be a number",
                                 "Track > Course: 'laps' should be a whole number",
                                 "Track > Course: 'night' should be true or false",
                                 "Track > Course: 'name' should be a text",
                                 "Track > Course: 'at' should be [x, y, z]",
                                 "Track > Course: 'tint' should be [r, g, b] or [r, g, b, a]",
                                 "Track > Course: 'pieces' should be a list",
                                 "Track > Course > track[1]: should be an object ({...})",
                                 "Track > Course: 'sub' should be an object ({...})",
                                 "Track > Course > track[0]: unknown key 'ramp'",
                             }));
    EXPECT_TRUE(p.failed());
}

TEST(ContentParams, FinishReportsEveryKeyNobodyReadDownToListEntries) {
    const json value = json::parse(R"({"length": 3, "lenght": 4,
                                       "track": [{"ramp": {"height": 2, "hieght": 1}}, {"gap": 12}],
                                       "start": {"x": 1, "y": 2}})");
    Report report("a.json", false);
    Params p(value, report, "Level > Course");
    EXPECT_EQ(p.number("length", 0.0f), 3.0f);
    // Reads made through these entries, even through the temporary that inner() returns, count
    // when p finishes: 'height' is read that way below and is missing from the expected problems.
    const std::vector<Params> pieces = p.list("track");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].onlyKey(), "ramp");
    EXPECT_EQ(pieces[0].inner().number("height", 0.0f), 2.0f);
    EXPECT_EQ(pieces[1].onlyKey(), "gap");
    // inner() offers a bare value under the key "value", so {"gap": 12} reads as if it were
    // {"gap": {"value": 12}}.
    EXPECT_EQ(pieces[1].inner().number("value", 0.0f), 12.0f) << "the short form {\"gap\": 12}";
    std::unique_ptr<Params> start;
    // An ASSERT, since start is dereferenced next and would be null if the child were refused.
    ASSERT_TRUE(p.child("start", start));
    EXPECT_EQ(start->number("x", 0.0f), 1.0f);
    EXPECT_FALSE(p.failed()) << "nothing is wrong until the call ends";
    p.finish();
    p.finish(); // a second call reports nothing new
    // One finish() on the parent covers its own keys, the list entries and the child. 'track'
    // comes before 'start', the order in which they were read.
    EXPECT_EQ(texts(report), (std::vector<std::string>{
                                 "Level > Course: unknown key 'lenght'",
                                 "Level > Course > track[0] > ramp: unknown key 'hieght'",
                                 "Level > Course > start: unknown key 'y'",
                             }));
    EXPECT_TRUE(p.failed());
    // The parent's finish() also marks the child object the test still holds, as 'y' was left
    // unread there.
    EXPECT_TRUE(start->failed());
    EXPECT_FALSE(pieces[1].failed()) << "a sibling's problem is not this entry's";
}

TEST(ContentParams, OnlyKeyIsEmptyUnlessTheObjectHasExactlyOneKey) {
    Report report("a.json", false);
    const json two = json::parse(R"({"ramp": 1, "gap": 2})");
    const json none = json::object();
    // These short-lived Params are never finished, so their unread keys must not reach the report,
    // which is checked to be empty at the end.
    EXPECT_EQ(Params(two, report, "x").onlyKey(), "");
    EXPECT_EQ(Params(none, report, "x").onlyKey(), "");
    // With two keys there is no single value to step into, so the read falls back to its default,
    // 5.
    EXPECT_EQ(Params(two, report, "x").inner().number("value", 5.0f), 5.0f);
    // A null body stands for a piece without parameters: stepping into it and finishing both
    // levels reports nothing.
    const json one = json::parse(R"({"finish": null})");
    Params finish(one, report, "x");
    EXPECT_EQ(finish.onlyKey(), "finish");
    finish.inner().finish();
    finish.finish();
    EXPECT_TRUE(report.empty()) << texts(report)[0];
}

TEST(ContentParams, ProblemNamesWhereAndCountsAsFailed) {
    const json value = json::parse(R"({"height": -3})");
    Report report("levels/07.json", false);
    Params p(value, report, "Stunt level 7 > StuntCourse > track[4]");
    // number() checks the kind but not the range: -3 comes back as it is, and the caller decides
    // that it is wrong.
    if (p.number("height", 0.0f) < 0.0f) {
        p.problem("a ramp cannot be lower than the road");
    }
    // problem() counts at once; no finish() is needed before failed() turns true.
    EXPECT_TRUE(p.failed());
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report.problems()[0].text(),
              "levels/07.json: Stunt level 7 > StuntCourse > track[4]: a ramp cannot be lower than the road");
}

} // namespace
