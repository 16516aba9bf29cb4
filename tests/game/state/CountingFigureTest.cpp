// The counting cash figure: it shows the balance at once when it first appears, then runs to each
// new balance over a short time, up or down, ending exactly on it.
#include "game/state/CountingFigure.h"

#include <gtest/gtest.h>

#include <vector>

using game::CountingFigure;

TEST(CountingFigure, TheFirstFigureShowsAtOnceAndLaterOnesCountToTheBalance) {
    constexpr float kFrame = 1.0f / 60.0f;
    struct Case {
        const char* what;
        int from;
        int to;
    };
    for (const auto& [what, from, to] : {Case{"a payment", 0, 150}, Case{"a purchase", 3500, 1500},
                                         Case{"a large payment", 1150, 2'001'150}, Case{"one", 9, 10}}) {
        SCOPED_TRACE(what);
        CountingFigure figure;
        EXPECT_TRUE(figure.advance(from, kFrame));
        EXPECT_EQ(figure.shown(), from);
        EXPECT_FALSE(figure.counting());

        // The first frame of the count moves off the old figure without reaching the new one
        // (a step of one has nothing in between: it may land at once).
        figure.advance(to, kFrame);
        if (to - from > 1 || from - to > 1) {
            EXPECT_NE(figure.shown(), from);
            EXPECT_NE(figure.shown(), to);
            EXPECT_TRUE(figure.counting());
        }
        // Every frame stays between the two figures and never turns back.
        int last = figure.shown();
        float elapsed = kFrame;
        while (elapsed < CountingFigure::kSeconds - kFrame) {
            figure.advance(to, kFrame);
            elapsed += kFrame;
            const int now = figure.shown();
            EXPECT_TRUE(to > from ? now >= last && now <= to : now <= last && now >= to) << now;
            last = now;
        }
        figure.advance(to, 2 * kFrame);
        EXPECT_EQ(figure.shown(), to);
        EXPECT_FALSE(figure.counting());
        EXPECT_FALSE(figure.advance(to, kFrame)) << "a settled figure writes nothing";
    }
}

TEST(CountingFigure, ANewBalanceMidCountRunsOnFromWhatIsShown) {
    CountingFigure figure;
    figure.advance(0, 0.0f);
    figure.advance(1000, CountingFigure::kSeconds * 0.5f);
    const int halfway = figure.shown();
    ASSERT_GT(halfway, 0);
    ASSERT_LT(halfway, 1000);
    // Spent before the count ended: down from the figure the player sees, not from 1000 or 0.
    figure.advance(200, 0.0f);
    EXPECT_EQ(figure.shown(), halfway);
    figure.advance(200, CountingFigure::kSeconds * 0.25f);
    EXPECT_LT(figure.shown(), halfway);
    EXPECT_GT(figure.shown(), 200);
    figure.advance(200, CountingFigure::kSeconds);
    EXPECT_EQ(figure.shown(), 200);
}

TEST(CountingFigure, JumpToShowsTheBalanceWithoutACount) {
    CountingFigure figure;
    figure.advance(40, 0.1f);
    figure.jumpTo(900);
    EXPECT_EQ(figure.shown(), 900);
    EXPECT_FALSE(figure.counting());
    EXPECT_FALSE(figure.advance(900, 0.1f));
}
