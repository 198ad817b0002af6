#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// The arguments of `kelvara COMMAND ...` read into plain options. Reading touches
// neither the network nor a file: whether a target or a file is any good is found out
// later, when the sweep reads them.
//
// Commands: sweep [OPTIONS] [TARGET...], changes [OPTIONS], history ADDRESS [OPTIONS].
// The last two read the sweep history and take only --settings, --format and --help.
class CommandLine {
public:
    enum class Action {
        Help,        // kelvara --help
        SweepHelp,   // kelvara sweep --help
        ChangesHelp, // kelvara changes --help
        HistoryHelp, // kelvara history --help
        Version,     // kelvara --version
        Sweep,       // kelvara sweep ...
        Changes,     // kelvara changes ...
        History,     // kelvara history ADDRESS ...
        Fail,        // bad usage: Error says why
    };
    enum class Format { Text, Csv, Json };
    // Which addresses the results show; the summary always counts every address.
    enum class Filter { All, Alive, Unreachable };

    // One place targets come from, in the order given.
    struct Source {
        QString Text;
        bool IsFile = false; // a file of targets, one a line; "-" is standard input
        bool operator==(const Source &) const = default;
    };

    // The options of every command; each command reads those it takes.
    struct Options {
        std::vector<Source> Sources;
        bool UseSettings = false;
        QString SettingsFolder; // ending in "/"; empty: the program folder
        int TimeOutMs = 1000;
        bool ReverseDns = false;
        bool Paced = false;
        int Rate = 1000;  // fast sweep: requests per second, 0 for no cap
        int Retries = 1;  // fast sweep: further requests to an address still silent
        Format OutputFormat = Format::Text;
        Filter Show = Filter::All;
        bool Record = true;       // sweep: into the sweep history (--no-history: not)
        bool MarkChanges = false; // sweep: mark new and gone hosts (--changes)
        std::uint32_t Address = 0; // history: the address asked about
        bool operator==(const Options &) const = default;
    };

    struct Reading {
        Action What = Action::Fail;
        Options Sweep;
        QString Error; // Fail: one line, without the program name
    };

    // Bounds of the numbers the options take.
    static constexpr int kMaxTimeOutMs = 3'600'000;
    static constexpr int kMaxRate = 1'000'000;
    static constexpr int kMaxRetries = 10;

    // The arguments after the program name.
    static Reading Read(const QStringList &arguments);

    // A dotted IPv4 address: four decimal numbers from 0 to 255 (at most three digits
    // each), separated by dots, nothing else.
    static std::optional<std::uint32_t> DottedAddress(const QString &text);

private:
    enum class Command { Sweep, Changes, History };
    enum class Id {
        Help, File, Settings, TimeOut, Dns, Rate, Retries, Paced, Format, Alive, Unreachable, NoHistory, Changes
    };
    struct KnownOption;
    class Parser;
    static QString Conflict(const Options &options, const std::set<Id> &given);
};
