#include "records/LogText.h"

#include <gtest/gtest.h>

namespace {

struct DateTimeCase {
    const char *name;
    QLocale locale;
    QTime time;
    const char *expected;
};

class LogDateTime : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(LogDateTime, ShortDateAndLongTimeOfTheLocale)
{
    const DateTimeCase &c = GetParam();
    const QDateTime moment(QDate(2024, 3, 5), c.time);
    EXPECT_EQ(LogText::DateTimeText(moment, c.locale), QString::fromUtf8(c.expected)) << c.name;
}

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale de(QLocale::German, QLocale::Germany);

INSTANTIATE_TEST_SUITE_P(
    LogText, LogDateTime,
    ::testing::Values(
        DateTimeCase{"en_US afternoon", us, QTime(14, 7, 9), "3/5/24 2:07:09 PM"},
        DateTimeCase{"de_DE", de, QTime(14, 7, 9), "05.03.24 14:07:09"},
        DateTimeCase{"da_DK", QLocale(QLocale::Danish, QLocale::Denmark), QTime(14, 7, 9), "05.03.2024 14.07.09"},
        DateTimeCase{"ja_JP, zone field dropped inside the pattern", QLocale(QLocale::Japanese, QLocale::Japan),
                     QTime(14, 7, 9), "2024/03/05 14時07分09秒"},
        DateTimeCase{"C", QLocale::c(), QTime(14, 7, 9), "5 Mar 2024 14:07:09"},
        DateTimeCase{"exactly midnight is the date alone", us, QTime(0, 0), "3/5/24"},
        DateTimeCase{"midnight in another locale", de, QTime(0, 0, 0, 0), "05.03.24"},
        DateTimeCase{"one millisecond past midnight", us, QTime(0, 0, 0, 1), "3/5/24 12:00:00 AM"},
        DateTimeCase{"one second past midnight", de, QTime(0, 0, 1), "05.03.24 00:00:01"},
        DateTimeCase{"one millisecond before midnight", de, QTime(23, 59, 59, 999), "05.03.24 23:59:59"}));

TEST(LogText, EventLineIsDateTimeTabEvent)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 1, 2));
    EXPECT_EQ(LogText::EventLine(moment, de, "Ping 10.0.0.1"), "05.03.24 09:01:02\tPing 10.0.0.1");
}

struct HeaderCase {
    const char *name;
    LogText::HeaderFacts facts;
    QStringList tail; // the lines after "Ping Started."
};

class LogHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(LogHeader, ListsTheConfiguration)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(0, 0));
    const QStringList block = LogText::HeaderBlock(moment, de, GetParam().facts);
    ASSERT_FALSE(block.isEmpty());
    EXPECT_EQ(block.first(), "05.03.24\tPing Started.");
    EXPECT_EQ(block.mid(1), GetParam().tail) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    LogText, LogHeader,
    ::testing::Values(
        HeaderCase{"options off",
                   {false, "4000", false, "/r.txt", {"10.0.0.1 - 10.0.0.9", "10.0.1.1 - 10.0.1.2"}},
                   {"Configuration:", "\tPing Time-Out 4000 milliseconds", "IP Ranges:", "\t10.0.0.1 - 10.0.0.9",
                    "\t10.0.1.1 - 10.0.1.2"}},
        HeaderCase{"options on, no ranges, blanks in the time-out kept",
                   {true, "4 00", true, "/tmp/result.txt", {}},
                   {"Configuration:", "\tDNS Lookup enabled", "\tPing Time-Out 4 00 milliseconds",
                    "\tSave Result in File /tmp/result.txt", "IP Ranges:"}},
        HeaderCase{"result file named though empty",
                   {false, "", true, "", {""}},
                   {"Configuration:", "\tPing Time-Out  milliseconds", "\tSave Result in File ", "IP Ranges:", "\t"}}));

} // namespace
