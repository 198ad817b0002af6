// Targets from the command line and from files: the import's reading of a range, a
// single address standing for itself, wrong targets and lines reported and left out.
#include "MemoryStream.h"
#include "cli/SweepTargets.h"
#include "platform/EFileError.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct TargetCase {
    const char *name;
    QString target;
    QString entry; // empty: wrong
    std::uint64_t addresses;
};

class TargetReading : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetReading, GivesTheRangeEntry)
{
    const TargetCase &c = GetParam();
    EXPECT_EQ(SweepTargets::EntryOf(c.target), c.entry);
    SweepTargets targets;
    EXPECT_EQ(targets.AddTarget(c.target), !c.entry.isEmpty());
    EXPECT_EQ(targets.AddressCount(), c.addresses);
    EXPECT_EQ(targets.Skipped(), c.entry.isEmpty() ? 1 : 0);
    EXPECT_EQ(targets.Problems().size(), c.entry.isEmpty() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    SweepTargets, TargetReading,
    ::testing::Values(
        TargetCase{"single address", "192.0.2.7", "192.0.2.7 - 192.0.2.7", 1},
        TargetCase{"range", "192.0.2.1-192.0.2.9", "192.0.2.1 - 192.0.2.9", 9},
        TargetCase{"reversed range", "192.0.2.9-192.0.2.1", "192.0.2.1 - 192.0.2.9", 9},
        TargetCase{"range of one", "198.51.100.4-198.51.100.4", "198.51.100.4 - 198.51.100.4", 1},
        TargetCase{"network", "192.0.2.0/24", "192.0.2.1 - 192.0.2.254", 254},
        TargetCase{"network /30", "198.51.100.8/30", "198.51.100.9 - 198.51.100.10", 2},
        TargetCase{"network /31", "198.51.100.8/31", "198.51.100.8 - 198.51.100.9", 2},
        TargetCase{"network with blanks", " 203.0.113.0 / 28 ", "203.0.113.1 - 203.0.113.14", 14},
        TargetCase{"name", "localhost", "", 0},
        TargetCase{"octet above 255", "192.0.2.256", "", 0},
        TargetCase{"five parts", "192.0.2.1.5", "", 0},
        TargetCase{"range with blanks", "192.0.2.1 - 192.0.2.9", "", 0},
        TargetCase{"range with a wrong end", "192.0.2.1-192.0.2.x", "", 0},
        TargetCase{"network /32", "192.0.2.1/32", "", 0},
        TargetCase{"network with a word for its prefix", "192.0.2.0/x", "", 0},
        TargetCase{"digits too many for a number", "99999999999", "", 0},
        TargetCase{"empty", "", "", 0}),
    ByCaseName());

TEST(SweepTargets, WrongTargetsAreNamedAndTheRestKept)
{
    SweepTargets targets;
    targets.AddTarget("192.0.2.1");
    targets.AddTarget("bogus");
    targets.AddTarget("192.0.2.3-192.0.2.4");
    targets.AddTarget(QString(300, u'9'));
    EXPECT_EQ(targets.Entries(), QStringList({"192.0.2.1 - 192.0.2.1", "192.0.2.3 - 192.0.2.4"}));
    EXPECT_EQ(targets.Skipped(), 2);
    ASSERT_EQ(targets.Problems().size(), 2);
    EXPECT_EQ(targets.Problems()[0], "kelvara: wrong target \"bogus\"");
    EXPECT_EQ(targets.Problems()[1], "kelvara: wrong target \"" + QString(256, u'9') + "...\"")
        << "a huge target is shown cut";
}

TEST(SweepTargets, FileLinesAreTargetsAndWrongOnesAreLocated)
{
    TempDir dir;
    const QString file = dir.path("targets.txt");
    // CR LF, a blank line, a line of blanks, a wrong line, a network, a trailing blank.
    TempDir::writeBytes(file, "192.0.2.1\r\n\r\n   \r\n192.0.2.300\r\n198.51.100.0/30\r\n192.0.2.5 \r\n"
                              "192.0.2.9-192.0.2.8\r\n");
    SweepTargets targets;
    targets.AddFile(file, nullptr);
    EXPECT_EQ(targets.Entries(), QStringList({"192.0.2.1 - 192.0.2.1", "198.51.100.1 - 198.51.100.2",
                                              "192.0.2.8 - 192.0.2.9"}));
    EXPECT_EQ(targets.AddressCount(), 5u);
    EXPECT_EQ(targets.Problems(), QStringList({file + ":4: wrong format: \"192.0.2.300\"",
                                               file + ":6: wrong format: \"192.0.2.5 \""}));
    EXPECT_EQ(targets.Skipped(), 2);
}

TEST(SweepTargets, FileInUtf16WithByteOrderMarkAndLoneLineFeeds)
{
    TempDir dir;
    const QString file = dir.path("utf16.txt");
    QByteArray bytes("\xFF\xFE", 2);
    for (char c : QByteArray("203.0.113.1\n203.0.113.2-203.0.113.3\nwrong\n")) {
        bytes.append(c);
        bytes.append('\0');
    }
    TempDir::writeBytes(file, bytes);
    SweepTargets targets;
    targets.AddFile(file, nullptr);
    EXPECT_EQ(targets.Entries(), QStringList({"203.0.113.1 - 203.0.113.1", "203.0.113.2 - 203.0.113.3"}));
    EXPECT_EQ(targets.Problems(), QStringList({file + ":3: wrong format: \"wrong\""}));
}

TEST(SweepTargets, DashReadsStandardInput)
{
    InputStream in("192.0.2.1\nnot an address\n192.0.2.0/30");
    SweepTargets targets;
    targets.AddFile("-", in.File());
    EXPECT_EQ(targets.Entries(), QStringList({"192.0.2.1 - 192.0.2.1", "192.0.2.1 - 192.0.2.2"}));
    EXPECT_EQ(targets.Problems(), QStringList({"<stdin>:2: wrong format: \"not an address\""}));
}

TEST(SweepTargets, MissingFileThrowsNamingIt)
{
    TempDir dir;
    SweepTargets targets;
    try {
        targets.AddFile(dir.path("missing.txt"), nullptr);
        FAIL() << "no error";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains("missing.txt")) << e.Message().toStdString();
    }
}

} // namespace
