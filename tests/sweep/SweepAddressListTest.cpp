#include "platform/EFileError.h"
#include "support/TempDir.h"
#include "sweep/SweepAddressList.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QStringList texts(const SweepAddressList &list)
{
    QStringList out;
    for (std::uint64_t i = 0; i < list.Count(); ++i) out.append(list.Text(i));
    return out;
}

TEST(SweepAddressList, ExpandsEntriesInListOrderWithoutMerging)
{
    SweepAddressList list;
    list.AddEntries({"10.0.0.1 - 10.0.0.3", "10.0.0.9 - 10.0.0.5", "10.0.0.5 - 10.0.0.5", "10.0.0.2 - 10.0.0.3",
                     "10 - 10.0.0.2", "10.0.0.1-10.0.0.9"});
    EXPECT_EQ(texts(list), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3",      // first entry
                                        "10.0.0.5",                              // a one-address range
                                        "10.0.0.2", "10.0.0.3",                  // overlap probed twice
                                        "10.0.0.0", "10.0.0.1", "10.0.0.2"}));  // normalised texts
    // an end below its start and the entry without blanks around the hyphen give nothing
}

TEST(SweepAddressList, CountsWhatItWouldExpand)
{
    const QStringList entries{"0.0.0.0 - 255.255.255.255", "10.0.0.0 - 10.255.255.255", "1.1.1.1 - 1.1.1.0"};
    EXPECT_EQ(SweepAddressList::CountOf(entries), 4294967296ull + 16777216ull);
    EXPECT_EQ(SweepAddressList::CountOf({"10.0.0.0 - 10.255.255.255"}), SweepAddressList::MaxAddresses);
    EXPECT_EQ(SweepAddressList::CountOf({}), 0u);
}

TEST(SweepAddressList, IndexesASlashEightWithoutHoldingItsAddresses)
{
    SweepAddressList list;
    list.AddEntries({"10.0.0.0 - 10.255.255.255", "192.0.2.1 - 192.0.2.2"});
    EXPECT_EQ(list.Count(), 16777218u);
    EXPECT_EQ(list.Text(0), "10.0.0.0");
    EXPECT_EQ(list.Text(16777215), "10.255.255.255");
    EXPECT_EQ(list.Text(16777216), "192.0.2.1");
    EXPECT_EQ(list.Text(16777217), "192.0.2.2");
    EXPECT_LT(list.MemoryBytes(), 1024u);
}

TEST(SweepAddressList, FileHoldsExactlyTheListAndStopsAfterTheTopAddress)
{
    TempDir dir;
    const QString f = dir.path("ip2ping.txt");
    SweepAddressList list;
    list.AddRange(0xFFFFFFFEu, 0xFFFFFFFFu);
    list.AddEntries({"10 - 10.0.0.1"});
    list.SaveToFile(f);
    EXPECT_EQ(TempDir::readBytes(f), QByteArray("255.255.255.254\r\n255.255.255.255\r\n10.0.0.0\r\n10.0.0.1\r\n"));

    list.Clear();
    list.SaveToFile(f);
    EXPECT_EQ(TempDir::readBytes(f), QByteArray());
}

TEST(SweepAddressList, UnwritableFileRaisesAndLeavesTheOldOne)
{
    TempDir dir;
    SweepAddressList list;
    list.AddRange(1, 2);
    EXPECT_THROW(list.SaveToFile(dir.path("missing/ip2ping.txt")), EFileError);
    EXPECT_FALSE(QFileInfo::exists(dir.path("missing/ip2ping.txt")));
}

} // namespace
