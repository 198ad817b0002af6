// The three result formats, read back by readers written apart from the writer: a
// small RFC 4180 reader for CSV and QJsonDocument for JSON Lines, with names that
// hold commas, quotes, line breaks and letters beyond ASCII.
#include "Rfc4180.h"
#include "cli/OutputFormat.h"
#include "cli/SweepTally.h"
#include "support/IcmpPackets.h"
#include "sweep/SweepOutcome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using packets::Addr;
using Verdict = SweepOutcome::Verdict;

SweepOutcome Alive(const char *address, double rtt, const QString &name = {})
{
    SweepOutcome o;
    o.Address = Addr(address);
    o.Result = Verdict::Answered;
    o.RoundTripMs = rtt;
    o.Name = name;
    return o;
}

SweepOutcome Silent(const char *address)
{
    SweepOutcome o;
    o.Address = Addr(address);
    return o;
}

SweepOutcome Failed(const char *address, const QString &error)
{
    SweepOutcome o;
    o.Address = Addr(address);
    o.Result = Verdict::Failed;
    o.Error = error;
    return o;
}

// Names that a careless writer gets wrong.
const QString kTrickyNames[] = {
    "plain.example.org",
    "comma,host.example",
    "quote\"d.example",
    "\"quoted\",and,comma",
    QString::fromUtf8("ünïcödé.例え.example"),
    "line\nbreak",
    "cr\r\nlf",
    "back\\slash\ttab",
    QString(u'\x01') + "control",
    "",
    QStringLiteral("emoji \U0001F600"),
};

const QString kError = "Socket Error # 10065 No route to host.";

std::string Format(CommandLine::Format format, const std::vector<SweepOutcome> &outcomes, bool names)
{
    std::string out;
    if (format == CommandLine::Format::Csv) out += OutputFormat::CsvHeader();
    for (const SweepOutcome &o : outcomes) OutputFormat::Append(out, format, o, names);
    return out;
}

TEST(OutputFormat, TextLines)
{
    const std::vector<SweepOutcome> outcomes = {Alive("192.0.2.1", 0.214), Silent("192.0.2.2"),
                                                Failed("192.0.2.3", kError), Alive("198.51.100.200", 1234.5)};
    EXPECT_EQ(Format(CommandLine::Format::Text, outcomes, false),
              "192.0.2.1 is alive (0.21 ms)\n"
              "192.0.2.2 is unreachable\n"
              "192.0.2.3 error: Socket Error # 10065 No route to host.\n"
              "198.51.100.200 is alive (1234.50 ms)\n");
}

TEST(OutputFormat, TextWithNamesKeepsEveryAddressOnOneLine)
{
    std::vector<SweepOutcome> outcomes;
    for (const QString &name : kTrickyNames) outcomes.push_back(Alive("203.0.113.9", 0.5, name));
    const QString text = QString::fromStdString(Format(CommandLine::Format::Text, outcomes, true));
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(std::size(kTrickyNames)));
    EXPECT_EQ(lines[0], "203.0.113.9 is alive (0.50 ms) plain.example.org");
    EXPECT_EQ(lines[4], QString::fromUtf8("203.0.113.9 is alive (0.50 ms) ünïcödé.例え.example"));
    EXPECT_EQ(lines[5], "203.0.113.9 is alive (0.50 ms) line break");
    EXPECT_EQ(lines[9], "203.0.113.9 is alive (0.50 ms)") << "an empty name adds nothing";
    EXPECT_EQ(Format(CommandLine::Format::Text, {Alive("192.0.2.1", 1, "ignored")}, false),
              "192.0.2.1 is alive (1.00 ms)\n")
        << "names only when looked up";
}

TEST(OutputFormat, CsvReadsBackWithEveryTrickyName)
{
    std::vector<SweepOutcome> outcomes;
    for (const QString &name : kTrickyNames) outcomes.push_back(Alive("192.0.2.10", 0.25, name));
    outcomes.push_back(Silent("192.0.2.11"));
    outcomes.push_back(Failed("192.0.2.12", kError));
    outcomes.push_back(Failed("192.0.2.13", "an error, with \"quotes\""));
    const auto records = ReadCsv(QString::fromStdString(Format(CommandLine::Format::Csv, outcomes, true)));

    ASSERT_EQ(records.size(), outcomes.size() + 1);
    EXPECT_EQ(records[0], QStringList({"address", "verdict", "rtt_ms", "name", "error"}));
    for (std::size_t i = 0; i < std::size(kTrickyNames); ++i) {
        EXPECT_EQ(records[i + 1], QStringList({"192.0.2.10", "alive", "0.25", kTrickyNames[i], ""})) << i;
    }
    const std::size_t n = std::size(kTrickyNames) + 1;
    EXPECT_EQ(records[n], QStringList({"192.0.2.11", "silent", "", "", ""}));
    EXPECT_EQ(records[n + 1], QStringList({"192.0.2.12", "error", "", "", kError}));
    EXPECT_EQ(records[n + 2], QStringList({"192.0.2.13", "error", "", "", "an error, with \"quotes\""}));
}

TEST(OutputFormat, CsvQuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(Format(CommandLine::Format::Csv, {Alive("192.0.2.1", 0.2, "a,b"), Alive("192.0.2.2", 3, "q\"x")}, true),
              "address,verdict,rtt_ms,name,error\n"
              "192.0.2.1,alive,0.2,\"a,b\",\n"
              "192.0.2.2,alive,3,\"q\"\"x\",\n");
    EXPECT_EQ(Format(CommandLine::Format::Csv, {Alive("192.0.2.1", 0.2, "named")}, false),
              "address,verdict,rtt_ms,name,error\n192.0.2.1,alive,0.2,,\n");
}

TEST(OutputFormat, JsonLinesReadBackWithEveryTrickyName)
{
    std::vector<SweepOutcome> outcomes;
    for (const QString &name : kTrickyNames) outcomes.push_back(Alive("192.0.2.20", 0.1234, name));
    outcomes.push_back(Silent("192.0.2.21"));
    outcomes.push_back(Failed("192.0.2.22", "tab\there \"and\" \\ there"));
    const QByteArray text = QByteArray::fromStdString(Format(CommandLine::Format::Json, outcomes, true));
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), qsizetype(outcomes.size() + 1));
    EXPECT_TRUE(lines.last().isEmpty());

    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(lines[qsizetype(i)], &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[qsizetype(i)].toStdString();
        const QJsonObject o = doc.object();
        if (i < std::size(kTrickyNames)) {
            EXPECT_EQ(o.keys(), QStringList({"address", "name", "rtt_ms", "verdict"}));
            EXPECT_EQ(o["address"].toString(), "192.0.2.20");
            EXPECT_EQ(o["verdict"].toString(), "alive");
            EXPECT_DOUBLE_EQ(o["rtt_ms"].toDouble(), 0.123);
            EXPECT_EQ(o["name"].toString(), kTrickyNames[i]) << i;
        }
    }
    EXPECT_EQ(QJsonDocument::fromJson(lines[qsizetype(std::size(kTrickyNames))]).object(),
              QJsonObject({{"address", "192.0.2.21"}, {"verdict", "silent"}}));
    EXPECT_EQ(QJsonDocument::fromJson(lines[qsizetype(std::size(kTrickyNames)) + 1]).object(),
              QJsonObject({{"address", "192.0.2.22"}, {"verdict", "error"}, {"error", "tab\there \"and\" \\ there"}}));
}

TEST(OutputFormat, JsonWithoutNamesHasNoNameField)
{
    const std::string line = Format(CommandLine::Format::Json, {Alive("192.0.2.1", 0.21, "x")}, false);
    EXPECT_EQ(line, "{\"address\":\"192.0.2.1\",\"verdict\":\"alive\",\"rtt_ms\":0.21}\n");
}

TEST(OutputFormat, JsonSummary)
{
    SweepTally tally;
    tally.Targets = 70000;
    tally.Alive = 3;
    tally.Silent = 5;
    tally.Errors = 1;
    tally.ElapsedSeconds = 12.3456;
    tally.Cancelled = true;
    std::string out;
    OutputFormat::AppendJsonSummary(out, tally);
    ASSERT_TRUE(out.ends_with("\n"));
    const QJsonObject summary = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object()["summary"].toObject();
    EXPECT_EQ(summary, QJsonObject({{"targets", 70000}, {"alive", 3}, {"silent", 5}, {"error", 1},
                                    {"elapsed_s", 12.346}, {"cancelled", true}}));
    EXPECT_EQ(OutputFormat::SummaryText(tally), "70000 targets, 3 alive, 5 silent, 1 error in 12.35 s, cancelled");
}

struct NumberCase {
    double value;
    int places;
    const char *text;
};

TEST(OutputFormat, NumbersDropTrailingZeros)
{
    for (const NumberCase &c : {NumberCase{0.21, 3, "0.21"}, NumberCase{0.2104, 3, "0.21"},
                                NumberCase{1.0, 3, "1"}, NumberCase{0.0, 3, "0"}, NumberCase{0.0004, 3, "0"},
                                NumberCase{0.0006, 3, "0.001"}, NumberCase{1999.9996, 3, "2000"},
                                NumberCase{12.5, 2, "12.5"}, NumberCase{100, 3, "100"}}) {
        std::string out;
        OutputFormat::AppendNumber(out, c.value, c.places);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

TEST(OutputFormat, AddressesInDottedDecimal)
{
    for (const char *address : {"0.0.0.0", "255.255.255.255", "192.0.2.1", "10.200.3.40"}) {
        std::string out;
        OutputFormat::AppendAddress(out, Addr(address));
        EXPECT_EQ(out, address);
    }
}

} // namespace
