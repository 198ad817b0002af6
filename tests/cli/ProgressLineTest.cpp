// The progress line on a terminal: its text, at most ten redraws a second, and
// nothing at all when standard error is no terminal.
#include "MemoryStream.h"
#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

namespace {

SweepProgress Progress(std::uint64_t done, std::uint64_t total, std::uint64_t answered, std::uint64_t elapsedMs,
                       std::int64_t leftMs)
{
    SweepProgress p;
    p.Done = done;
    p.Total = total;
    p.Answered = answered;
    p.ElapsedMs = elapsedMs;
    p.LeftMs = leftMs;
    return p;
}

TEST(ProgressLine, TextSaysDoneAnsweredRateAndTimeLeft)
{
    EXPECT_EQ(ProgressLine::Text(Progress(1200, 65534, 1180, 300, 16000)),
              "1200/65534 done, 1180 answered, 4000/s, about 16 s left");
    EXPECT_EQ(ProgressLine::Text(Progress(0, 10, 0, 0, -1)), "0/10 done, 0 answered") << "no rate or estimate yet";
    EXPECT_EQ(ProgressLine::Text(Progress(10, 10, 7, 2000, 0)), "10/10 done, 7 answered, 5.0/s") << "nothing left";
    EXPECT_EQ(ProgressLine::Text(Progress(1, 100, 1, 2000, 198000)),
              "1/100 done, 1 answered, 0.5/s, about 3 min 18 s left");
    EXPECT_EQ(ProgressLine::Text(Progress(30, 100, 1, 3000, 7000)), "30/100 done, 1 answered, 10/s, about 7 s left");
}

TEST(ProgressLine, RedrawsInPlaceAtMostTenTimesASecond)
{
    MemoryStream terminal;
    ProgressLine line(terminal.File());
    line.Show(Progress(1, 10, 1, 100, 900), 5000);
    line.Show(Progress(2, 10, 2, 150, 600), 5050); // too soon
    line.Show(Progress(3, 10, 3, 199, 460), 5099); // too soon
    line.Show(Progress(4, 10, 4, 200, 300), 5100);
    EXPECT_TRUE(line.Shown());
    line.Clear();
    EXPECT_FALSE(line.Shown());
    line.Clear(); // nothing more to clear
    EXPECT_EQ(terminal.Bytes(), "\r\033[K1/10 done, 1 answered, 10/s, about 1 s left"
                                "\r\033[K4/10 done, 4 answered, 20/s, about 1 s left"
                                "\r\033[K");
}

TEST(ProgressLine, NothingWithoutATerminal)
{
    ProgressLine line(nullptr);
    line.Show(Progress(1, 10, 1, 100, 900), 5000);
    EXPECT_FALSE(line.Shown());
    line.Clear();
}

} // namespace
