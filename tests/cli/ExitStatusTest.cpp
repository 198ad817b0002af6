// The exit status a sweep ends with.
#include "cli/ExitStatus.h"
#include "cli/SweepTally.h"
#include "support/CaseName.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

struct StatusCase {
    const char *name;
    std::uint64_t targets, alive, silent, errors;
    int skipped;
    int signal;
    int status;
};

class SweepExitStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SweepExitStatus, FollowsTheRules)
{
    const StatusCase &c = GetParam();
    SweepTally tally;
    tally.Targets = c.targets;
    tally.Alive = c.alive;
    tally.Silent = c.silent;
    tally.Errors = c.errors;
    EXPECT_EQ(ExitStatus::OfSweep(tally, c.skipped, c.signal), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    ExitStatus, SweepExitStatus,
    ::testing::Values(StatusCase{"every address answered", 3, 3, 0, 0, 0, 0, 0},
                      StatusCase{"one silent", 3, 2, 1, 0, 0, 0, 1},
                      StatusCase{"one error", 3, 2, 0, 1, 0, 0, 1},
                      StatusCase{"none answered", 3, 0, 3, 0, 0, 0, 1},
                      StatusCase{"a wrong target beside answering ones", 3, 3, 0, 0, 1, 0, 1},
                      StatusCase{"not every address reported", 4, 3, 0, 0, 0, 0, 1},
                      StatusCase{"interrupted though all answered", 3, 3, 0, 0, 0, SIGINT, 130},
                      StatusCase{"interrupted", 3, 1, 0, 0, 0, SIGINT, 130},
                      StatusCase{"terminated", 3, 1, 0, 0, 0, SIGTERM, 143}),
    ByCaseName());

TEST(ExitStatus, Constants)
{
    EXPECT_EQ(ExitStatus::kAllAnswered, 0);
    EXPECT_EQ(ExitStatus::kNotAllAnswered, 1);
    EXPECT_EQ(ExitStatus::kBadUsage, 3);
    EXPECT_EQ(ExitStatus::kSystemFailure, 4);
}

} // namespace
