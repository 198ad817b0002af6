// Streaming the results: which addresses each filter shows, that every batch leaves
// in one write as soon as it is formatted, and where the summary goes.
#include "MemoryStream.h"
#include "cli/ResultWriter.h"
#include "cli/SweepTally.h"
#include "support/CaseName.h"
#include "support/IcmpPackets.h"
#include "sweep/SweepOutcome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using packets::Addr;
using Verdict = SweepOutcome::Verdict;

SweepOutcome Outcome(const char *address, Verdict verdict)
{
    SweepOutcome o;
    o.Address = Addr(address);
    o.Result = verdict;
    o.RoundTripMs = verdict == Verdict::Answered ? 1.5 : 0;
    o.Error = verdict == Verdict::Failed ? QStringLiteral("Socket Error # 10065 No route to host.") : QString();
    return o;
}

const QList<SweepOutcome> kMixed = {Outcome("192.0.2.1", Verdict::Answered), Outcome("192.0.2.2", Verdict::Silent),
                                    Outcome("192.0.2.3", Verdict::Failed), Outcome("192.0.2.4", Verdict::Answered)};

struct FilterCase {
    const char *name;
    CommandLine::Filter filter;
    QStringList shown;
};

class ResultFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ResultFilter, ShowsItsAddressesAndCountsEvery)
{
    const FilterCase &c = GetParam();
    MemoryStream out, err;
    ResultWriter writer(CommandLine::Format::Json, c.filter, false, out.File());
    writer.Begin();
    writer.Write(kMixed);
    SweepTally tally;
    tally.Targets = 4;
    tally.Count(kMixed);
    writer.Finish(tally, err.File());

    QStringList shown;
    QJsonObject summary;
    for (const QByteArray &line : out.Bytes().split('\n')) {
        if (line.isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains("summary")) summary = o["summary"].toObject();
        else shown.append(o["address"].toString());
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(summary["targets"].toInt(), 4);
    EXPECT_EQ(summary["alive"].toInt(), 2);
    EXPECT_EQ(summary["silent"].toInt(), 1);
    EXPECT_EQ(summary["error"].toInt(), 1);
    EXPECT_EQ(err.Bytes(), QByteArray()) << "JSON keeps its summary on standard output";
}

INSTANTIATE_TEST_SUITE_P(
    ResultWriter, ResultFilter,
    ::testing::Values(FilterCase{"all", CommandLine::Filter::All, {"192.0.2.1", "192.0.2.2", "192.0.2.3", "192.0.2.4"}},
                      FilterCase{"alive", CommandLine::Filter::Alive, {"192.0.2.1", "192.0.2.4"}},
                      FilterCase{"unreachable", CommandLine::Filter::Unreachable, {"192.0.2.2", "192.0.2.3"}}),
    ByCaseName());

// A stream that counts the writes that reach it, as a pipe's reader would see them.
struct CountingSink {
    std::string bytes;
    int writes = 0;
    static ssize_t Write(void *cookie, const char *data, std::size_t size)
    {
        auto *self = static_cast<CountingSink *>(cookie);
        self->bytes.append(data, size);
        ++self->writes;
        return ssize_t(size);
    }
};

TEST(ResultWriter, EachBatchLeavesInOneWriteAsSoonAsItIsFormatted)
{
    CountingSink sink;
    cookie_io_functions_t functions{};
    functions.write = &CountingSink::Write;
    std::FILE *file = ::fopencookie(&sink, "w", functions);
    ASSERT_NE(file, nullptr);
    static char buffer[1 << 16];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);

    ResultWriter writer(CommandLine::Format::Text, CommandLine::Filter::All, false, file);
    writer.Begin();
    QList<SweepOutcome> batch;
    for (int i = 0; i < 500; ++i) batch.append(Outcome("192.0.2.1", i % 2 ? Verdict::Answered : Verdict::Silent));
    writer.Write(batch);
    EXPECT_EQ(sink.writes, 1) << "the batch reached the stream at once, in one write";
    EXPECT_EQ(std::count(sink.bytes.begin(), sink.bytes.end(), '\n'), 500);
    writer.Write(batch);
    EXPECT_EQ(sink.writes, 2);
    writer.Write({});
    EXPECT_EQ(sink.writes, 2) << "an empty batch writes nothing";
    EXPECT_FALSE(writer.Failed());
    std::fclose(file);
}

TEST(ResultWriter, CsvStartsWithItsHeaderAndPutsTheSummaryOnStandardError)
{
    MemoryStream out, err;
    ResultWriter writer(CommandLine::Format::Csv, CommandLine::Filter::All, false, out.File());
    writer.Begin();
    EXPECT_EQ(out.Bytes(), "address,verdict,rtt_ms,name,error\n") << "the header leaves before the first result";
    writer.Write(kMixed);
    SweepTally tally;
    tally.Targets = 5;
    tally.Count(kMixed);
    tally.ElapsedSeconds = 2;
    writer.Finish(tally, err.File());
    EXPECT_EQ(out.Text().count(u'\n'), 5);
    EXPECT_EQ(err.Text(), "kelvara: 5 targets, 2 alive, 1 silent, 1 error in 2 s\n");
}

TEST(ResultWriter, AFailedWriteIsNoticed)
{
    std::FILE *full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full here";
    ResultWriter writer(CommandLine::Format::Text, CommandLine::Filter::All, false, full);
    writer.Write(kMixed);
    EXPECT_TRUE(writer.Failed());
    std::fclose(full);
}

} // namespace
