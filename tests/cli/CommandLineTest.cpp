// Reading the command line into options: every option in its forms, and the usage
// mistakes that end the program with status 3 before anything is swept.
#include "MemoryStream.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/RunCommandLine.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

namespace {

using Action = CommandLine::Action;
using Format = CommandLine::Format;
using Filter = CommandLine::Filter;
using Options = CommandLine::Options;

std::string Describe(const Options &o)
{
    std::ostringstream out;
    out << "sources=";
    for (const CommandLine::Source &s : o.Sources) out << (s.IsFile ? "file:" : "") << s.Text.toStdString() << ';';
    out << " settings=" << o.UseSettings << ':' << o.SettingsFolder.toStdString() << " timeout=" << o.TimeOutMs
        << " dns=" << o.ReverseDns << " paced=" << o.Paced << " rate=" << o.Rate << " retries=" << o.Retries
        << " format=" << int(o.OutputFormat) << " show=" << int(o.Show) << " record=" << o.Record
        << " changes=" << o.MarkChanges << " address=" << o.Address;
    return out.str();
}

CommandLine::Source Target(const char *text) { return {QString::fromUtf8(text), false}; }
CommandLine::Source File(const char *text) { return {QString::fromUtf8(text), true}; }

struct ReadCase {
    const char *name;
    QStringList args;
    Action action;
    std::function<void(Options &)> expect; // applied to the defaults
};

class CommandLineReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CommandLineReading, GivesTheAction)
{
    const ReadCase &c = GetParam();
    const CommandLine::Reading r = CommandLine::Read(c.args);
    ASSERT_EQ(int(r.What), int(c.action)) << r.Error.toStdString();
    EXPECT_EQ(r.Error, QString());
    if (c.action != Action::Sweep && c.action != Action::Changes && c.action != Action::History) return;
    Options expected;
    if (c.expect) c.expect(expected);
    EXPECT_EQ(Describe(r.Sweep), Describe(expected));
    EXPECT_TRUE(r.Sweep == expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineReading,
    ::testing::Values(
        ReadCase{"help", {"--help"}, Action::Help, {}},
        ReadCase{"short help", {"-h"}, Action::Help, {}},
        ReadCase{"help ignores what follows", {"--help", "whatever"}, Action::Help, {}},
        ReadCase{"version", {"--version"}, Action::Version, {}},
        ReadCase{"sweep help", {"sweep", "--help"}, Action::SweepHelp, {}},
        ReadCase{"sweep help after other options", {"sweep", "-n", "192.0.2.1", "-h"}, Action::SweepHelp, {}},
        ReadCase{"defaults", {"sweep", "192.0.2.1"}, Action::Sweep,
                 [](Options &o) { o.Sources = {Target("192.0.2.1")}; }},
        ReadCase{"targets and files keep their order",
                 {"sweep", "192.0.2.1", "-f", "a.txt", "192.0.2.0/30", "--file", "-", "--file=b.txt"}, Action::Sweep,
                 [](Options &o) {
                     o.Sources = {Target("192.0.2.1"), File("a.txt"), Target("192.0.2.0/30"), File("-"),
                                  File("b.txt")};
                 }},
        ReadCase{"file glued to its letter", {"sweep", "-fa.txt"}, Action::Sweep,
                 [](Options &o) { o.Sources = {File("a.txt")}; }},
        ReadCase{"time-out in every form", {"sweep", "-t", "250", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.TimeOutMs = 250;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"time-out glued", {"sweep", "-t250", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.TimeOutMs = 250;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"long time-out with equals", {"sweep", "--timeout=3600000", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.TimeOutMs = 3600000;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"long time-out", {"sweep", "--timeout", "1", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.TimeOutMs = 1;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"dns", {"sweep", "-n", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.ReverseDns = true;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"long dns", {"sweep", "x", "--dns"}, Action::Sweep,
                 [](Options &o) {
                     o.ReverseDns = true;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"rate and retries", {"sweep", "--rate", "0", "--retries=10", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.Rate = 0;
                     o.Retries = 10;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"highest rate", {"sweep", "--rate=1000000", "--retries", "0", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.Rate = 1000000;
                     o.Retries = 0;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"paced", {"sweep", "--paced", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.Paced = true;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"csv", {"sweep", "--format", "csv", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.OutputFormat = Format::Csv;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"json", {"sweep", "--format=json", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.OutputFormat = Format::Json;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"text", {"sweep", "--format", "text", "x"}, Action::Sweep,
                 [](Options &o) { o.Sources = {Target("x")}; }},
        ReadCase{"alive", {"sweep", "-a", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.Show = Filter::Alive;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"unreachable", {"sweep", "--unreachable", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.Show = Filter::Unreachable;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"letters cluster", {"sweep", "-nat", "300", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.ReverseDns = true;
                     o.Show = Filter::Alive;
                     o.TimeOutMs = 300;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"double dash ends the options", {"sweep", "--", "-n", "--paced"}, Action::Sweep,
                 [](Options &o) { o.Sources = {Target("-n"), Target("--paced")}; }},
        ReadCase{"lone dash is a target", {"sweep", "-"}, Action::Sweep,
                 [](Options &o) { o.Sources = {Target("-")}; }},
        ReadCase{"settings in the program folder", {"sweep", "--settings"}, Action::Sweep,
                 [](Options &o) { o.UseSettings = true; }},
        ReadCase{"settings folder", {"sweep", "--settings", "/tmp/k"}, Action::Sweep,
                 [](Options &o) {
                     o.UseSettings = true;
                     o.SettingsFolder = "/tmp/k/";
                 }},
        ReadCase{"settings folder with equals", {"sweep", "--settings=/tmp/k/"}, Action::Sweep,
                 [](Options &o) {
                     o.UseSettings = true;
                     o.SettingsFolder = "/tmp/k/";
                 }},
        ReadCase{"settings before an output option", {"sweep", "--settings", "-a", "--format", "json"},
                 Action::Sweep,
                 [](Options &o) {
                     o.UseSettings = true;
                     o.Show = Filter::Alive;
                     o.OutputFormat = Format::Json;
                 }},
        ReadCase{"sweep without history", {"sweep", "--no-history", "x"}, Action::Sweep,
                 [](Options &o) {
                     o.Record = false;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"sweep marking changes", {"sweep", "x", "--changes", "--format=csv"}, Action::Sweep,
                 [](Options &o) {
                     o.MarkChanges = true;
                     o.OutputFormat = Format::Csv;
                     o.Sources = {Target("x")};
                 }},
        ReadCase{"settings sweep marking changes", {"sweep", "--settings", "--changes"}, Action::Sweep,
                 [](Options &o) {
                     o.UseSettings = true;
                     o.MarkChanges = true;
                 }},
        ReadCase{"changes", {"changes"}, Action::Changes, {}},
        ReadCase{"changes of a folder as json", {"changes", "--settings", "/tmp/k", "--format", "json"},
                 Action::Changes,
                 [](Options &o) {
                     o.UseSettings = true;
                     o.SettingsFolder = "/tmp/k/";
                     o.OutputFormat = Format::Json;
                 }},
        ReadCase{"changes help", {"changes", "-h"}, Action::ChangesHelp, {}},
        ReadCase{"history", {"history", "192.0.2.7"}, Action::History,
                 [](Options &o) { o.Address = 0xC0000207; }},
        ReadCase{"history with its options on either side",
                 {"history", "--format=csv", "203.0.113.255", "--settings=/tmp/k"}, Action::History,
                 [](Options &o) {
                     o.Address = 0xCB0071FF;
                     o.OutputFormat = Format::Csv;
                     o.UseSettings = true;
                     o.SettingsFolder = "/tmp/k/";
                 }},
        ReadCase{"history of the lowest and highest address", {"history", "0.0.0.0"}, Action::History, {}},
        ReadCase{"history of an address after the options end", {"history", "--", "255.255.255.255"},
                 Action::History, [](Options &o) { o.Address = 0xFFFFFFFF; }},
        ReadCase{"history help wins over a wrong address", {"history", "bogus", "--help"}, Action::HistoryHelp, {}}),
    ByCaseName());

struct FailCase {
    const char *name;
    QStringList args;
    const char *error; // a part of the message
};

class CommandLineMistakes : public ::testing::TestWithParam<FailCase> {};

TEST_P(CommandLineMistakes, AreBadUsage)
{
    const FailCase &c = GetParam();
    const CommandLine::Reading r = CommandLine::Read(c.args);
    EXPECT_EQ(int(r.What), int(Action::Fail));
    EXPECT_TRUE(r.Error.contains(QString::fromUtf8(c.error))) << r.Error.toStdString();
    EXPECT_FALSE(r.Error.contains(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineMistakes,
    ::testing::Values(
        FailCase{"nothing", {}, "no command"},
        FailCase{"unknown command", {"swep", "192.0.2.1"}, "unknown command \"swep\""},
        FailCase{"unknown top option", {"--verbose"}, "unknown option \"--verbose\""},
        FailCase{"unknown long option", {"sweep", "--colour", "x"}, "unknown option \"--colour\""},
        FailCase{"unknown letter", {"sweep", "-x", "x"}, "unknown option \"-x\""},
        FailCase{"unknown letter in a cluster", {"sweep", "-anq", "x"}, "unknown option \"-q\""},
        FailCase{"one-letter long option", {"sweep", "--n", "x"}, "unknown option"},
        FailCase{"no target", {"sweep"}, "no target"},
        FailCase{"only options", {"sweep", "-n", "--paced"}, "no target"},
        FailCase{"time-out without value", {"sweep", "x", "-t"}, "-t needs a value"},
        FailCase{"time-out not a number", {"sweep", "-t", "fast", "x"}, "-t takes a whole number from 1"},
        FailCase{"time-out zero", {"sweep", "--timeout=0", "x"}, "--timeout takes a whole number"},
        FailCase{"time-out negative", {"sweep", "-t", "-5", "x"}, "whole number"},
        FailCase{"time-out too long", {"sweep", "-t", "3600001", "x"}, "to 3600000"},
        FailCase{"time-out with a unit", {"sweep", "-t", "5s", "x"}, "\"5s\""},
        FailCase{"rate too high", {"sweep", "--rate", "1000001", "x"}, "--rate takes a whole number from 0 to 1000000"},
        FailCase{"rate huge", {"sweep", "--rate", "99999999999", "x"}, "--rate"},
        FailCase{"retries too many", {"sweep", "--retries=11", "x"}, "from 0 to 10"},
        FailCase{"retries empty", {"sweep", "--retries=", "x"}, "--retries takes"},
        FailCase{"flag with a value", {"sweep", "--dns=yes", "x"}, "--dns takes no value"},
        FailCase{"unknown format", {"sweep", "--format", "xml", "x"}, "text, csv or json"},
        FailCase{"format without value", {"sweep", "x", "--format"}, "needs a value"},
        FailCase{"file without name", {"sweep", "--file="}, "needs a file name"},
        FailCase{"alive and unreachable", {"sweep", "-a", "-u", "x"}, "exclude each other"},
        FailCase{"paced with a rate", {"sweep", "--paced", "--rate", "5", "x"}, "--paced"},
        FailCase{"paced with retries", {"sweep", "--retries", "2", "--paced", "x"}, "--paced"},
        FailCase{"settings with a target", {"sweep", "--settings", "/tmp/k", "192.0.2.1"}, "--settings takes no targets"},
        FailCase{"settings with a file", {"sweep", "--settings", "-f", "a.txt"}, "--settings takes no targets"},
        FailCase{"settings with a time-out", {"sweep", "--settings", "-t", "5"}, "saved options"},
        FailCase{"settings with dns", {"sweep", "-n", "--settings"}, "saved options"},
        FailCase{"settings with paced", {"sweep", "--settings", "--paced"}, "saved options"},
        FailCase{"changes without history", {"sweep", "--changes", "--no-history", "x"}, "takes no --no-history"},
        FailCase{"no-history with a value", {"sweep", "--no-history=1", "x"}, "--no-history takes no value"},
        FailCase{"changes with an argument", {"changes", "192.0.2.1"}, "changes takes no argument"},
        FailCase{"changes with a sweep option", {"changes", "--dns"}, "changes takes no --dns"},
        FailCase{"changes with a sweep letter", {"changes", "-a"}, "changes takes no -a"},
        FailCase{"changes marking changes", {"changes", "--changes"}, "changes takes no --changes"},
        FailCase{"changes with an unknown format", {"changes", "--format", "xml"}, "text, csv or json"},
        FailCase{"history without an address", {"history", "--format", "json"}, "history needs the address"},
        FailCase{"history of two addresses", {"history", "192.0.2.1", "192.0.2.2"}, "not also \"192.0.2.2\""},
        FailCase{"history with a sweep option", {"history", "192.0.2.1", "-t", "5"}, "history takes no -t"},
        FailCase{"history without history", {"history", "192.0.2.1", "--no-history"}, "history takes no --no-history"},
        FailCase{"history of a range", {"history", "192.0.2.1-192.0.2.2"}, "is not an IPv4 address"},
        FailCase{"history of a network", {"history", "192.0.2.0/24"}, "is not an IPv4 address"},
        FailCase{"history of three parts", {"history", "192.0.2"}, "\"192.0.2\" is not an IPv4 address"},
        FailCase{"history of five parts", {"history", "192.0.2.1.1"}, "is not an IPv4 address"},
        FailCase{"history of a part too large", {"history", "192.0.2.256"}, "is not an IPv4 address"},
        FailCase{"history of an empty part", {"history", "192..2.1"}, "is not an IPv4 address"},
        FailCase{"history of a long part", {"history", "192.0.2.0001"}, "is not an IPv4 address"},
        FailCase{"history of a hexadecimal part", {"history", "0x7f.0.0.1"}, "is not an IPv4 address"},
        FailCase{"history of a signed part", {"history", "192.0.+2.1"}, "is not an IPv4 address"},
        FailCase{"history of an address with blanks", {"history", " 192.0.2.1"}, "is not an IPv4 address"},
        FailCase{"history of a name", {"history", "localhost"}, "is not an IPv4 address"}),
    ByCaseName());

// The program's side: help and version on standard output, a mistake as one line on
// standard error and status 3, nothing swept.
struct RunCase {
    const char *name;
    QStringList args;
    int status;
    const char *out;  // a part of standard output
    int errLines;     // lines on standard error
};

class CommandLineRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandLineRun, PrintsAndEnds)
{
    const RunCase &c = GetParam();
    MemoryStream out, err;
    SweepCommand::Streams streams;
    streams.Out = out.File();
    streams.Err = err.File();
    EXPECT_EQ(RunCommandLine(c.args, streams), c.status);
    EXPECT_TRUE(out.Text().contains(QString::fromUtf8(c.out))) << out.Text().toStdString();
    EXPECT_EQ(err.Text().count(u'\n'), c.errLines) << err.Text().toStdString();
    if (c.errLines > 0) {
        EXPECT_TRUE(err.Text().startsWith("kelvara: "));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineRun,
    ::testing::Values(RunCase{"version", {"--version"}, 0, "kelvara 0.", 0},
                      RunCase{"unknown command", {"ping", "192.0.2.1"}, ExitStatus::kBadUsage, "", 1},
                      RunCase{"unknown option", {"sweep", "--fast", "192.0.2.1"}, ExitStatus::kBadUsage, "", 1},
                      RunCase{"bad value", {"sweep", "-t", "x", "192.0.2.1"}, ExitStatus::kBadUsage, "", 1},
                      RunCase{"no target", {"sweep"}, ExitStatus::kBadUsage, "", 1},
                      RunCase{"history of no address", {"history", "192.0.2"}, ExitStatus::kBadUsage, "", 1},
                      RunCase{"changes with a target", {"changes", "192.0.2.1"}, ExitStatus::kBadUsage, "", 1},
                      RunCase{"changes help", {"changes", "--help"}, 0, "Usage: kelvara changes", 0},
                      RunCase{"history help", {"history", "-h"}, 0, "Usage: kelvara history ADDRESS", 0}),
    ByCaseName());

TEST(CommandLineHelp, NamesEveryOptionAndTheProgramFolder)
{
    struct Case {
        QStringList args;
        std::vector<const char *> parts;
    };
    const std::vector<const char *> sweep = {
        "-f, --file", "--settings", "-t, --timeout", "-n, --dns", "--rate", "--retries", "--paced",
        "--format text|csv|json", "-a, --alive", "-u, --unreachable", "--no-history", "--changes", "History=0",
        "HistoryDays", "held back", "-h, --help", "Exit status", "130", "143"};
    const std::vector<const char *> changes = {"--settings [FOLDER]", "address,change,time,name", "\"change\":\"new\"",
                                               "+01:00", "is not created", "-h, --help", "Exit status"};
    const std::vector<const char *> history = {"ADDRESS", "--settings [FOLDER]", "time,verdict,rtt_ms,name,error",
                                               "newest first", "alive (0.21 ms)", "is not created", "Exit status"};
    std::vector<const char *> all = sweep;
    all.insert(all.end(), {"kelvara changes [OPTIONS]", "kelvara history ADDRESS [OPTIONS]", "--version"});
    all.insert(all.end(), changes.begin(), changes.end());
    all.insert(all.end(), history.begin(), history.end());
    for (const Case &c : {Case{{"--help"}, all}, Case{{"sweep", "--help"}, sweep}, Case{{"changes", "--help"}, changes},
                          Case{{"history", "--help"}, history}}) {
        MemoryStream out, err;
        SweepCommand::Streams streams;
        streams.Out = out.File();
        streams.Err = err.File();
        EXPECT_EQ(RunCommandLine(c.args, streams, "/the/folder/"), 0);
        const QString help = out.Text();
        for (const char *part : c.parts)
            EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << c.args.join(' ').toStdString() << ": " << part;
        EXPECT_TRUE(help.contains("Program folder (Kelvara.ini, KelvaraLog.txt, ip2ping.txt, Kelvara.db): /the/folder/\n"))
            << c.args.join(' ').toStdString();
        EXPECT_TRUE(err.Text().isEmpty());
    }
}

} // namespace
