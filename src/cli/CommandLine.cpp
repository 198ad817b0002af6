#include "cli/CommandLine.h"

#include <optional>

namespace {

enum class Value { None, Required, Optional };

} // namespace

struct CommandLine::KnownOption {
    Id id;
    char shortName; // '\0': long form only
    const char *longName;
    Value value;
};

namespace {

// An option that may take a value of its own (--settings) takes the next argument only
// when that cannot be an option.
bool looksLikeOption(const QString &argument) { return argument.size() > 1 && argument.startsWith(u'-'); }

std::optional<int> wholeNumber(const QString &text, int low, int high)
{
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    const int value = text.toInt();
    if (value < low || value > high) return std::nullopt;
    return value;
}

QString withSlash(const QString &folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

const char *commandName(int command)
{
    static const char *const names[] = {"sweep", "changes", "history"};
    return names[command];
}

} // namespace

// Walks the arguments of a command once, applying each option as it comes.
class CommandLine::Parser {
public:
    Parser(Command command, const QStringList &arguments) : command_(command), args_(arguments) {}

    Reading Run();

private:
    bool argument(const QString &text);
    Reading finish();
    // The history commands take only what says where and how to print.
    bool takes(Id id) const
    {
        return command_ == Command::Sweep || id == Id::Help || id == Id::Settings || id == Id::Format;
    }
    static const KnownOption *byLong(const QString &name);
    static const KnownOption *byShort(QChar name);
    // The option table, searched by either name.
    static const KnownOption *find(const QString &longName, QChar shortName);
    bool longOption(const QString &argument);
    bool shortCluster(const QString &argument);
    bool take(const KnownOption &option, const QString &shownName, std::optional<QString> value);
    bool apply(const KnownOption &option, const QString &shownName, const QString &value);
    bool number(const QString &shownName, const QString &value, int low, int high, int &into);
    bool fail(const QString &error)
    {
        reading_.Error = error;
        return false;
    }

    const Command command_;
    const QStringList args_;
    qsizetype next_ = 0;
    Reading reading_;
    std::set<Id> given_;
    bool help_ = false;
    QStringList addresses_; // history: the arguments that are not options
};

const CommandLine::KnownOption *CommandLine::Parser::byLong(const QString &name) { return find(name, QChar()); }

const CommandLine::KnownOption *CommandLine::Parser::byShort(QChar name) { return find(QString(), name); }

const CommandLine::KnownOption *CommandLine::Parser::find(const QString &longName, QChar shortName)
{
    static const KnownOption known[] = {
        {Id::Help, 'h', "help", Value::None},
        {Id::File, 'f', "file", Value::Required},
        {Id::Settings, '\0', "settings", Value::Optional},
        {Id::TimeOut, 't', "timeout", Value::Required},
        {Id::Dns, 'n', "dns", Value::None},
        {Id::Rate, '\0', "rate", Value::Required},
        {Id::Retries, '\0', "retries", Value::Required},
        {Id::Paced, '\0', "paced", Value::None},
        {Id::Format, '\0', "format", Value::Required},
        {Id::Alive, 'a', "alive", Value::None},
        {Id::Unreachable, 'u', "unreachable", Value::None},
        {Id::NoHistory, '\0', "no-history", Value::None},
        {Id::Changes, '\0', "changes", Value::None},
    };
    for (const KnownOption &s : known) {
        if (!longName.isEmpty() && longName == QLatin1String(s.longName)) return &s;
        if (!shortName.isNull() && s.shortName != '\0' && shortName == QLatin1Char(s.shortName)) return &s;
    }
    return nullptr;
}

CommandLine::Reading CommandLine::Parser::Run()
{
    bool onlyTargets = false;
    while (next_ < args_.size()) {
        const QString arg = args_[next_++];
        bool ok = true;
        if (onlyTargets || !looksLikeOption(arg)) ok = argument(arg);
        else if (arg == QLatin1String("--")) onlyTargets = true;
        else if (arg.startsWith(QLatin1String("--"))) ok = longOption(arg);
        else ok = shortCluster(arg);
        if (!ok) {
            reading_.What = Action::Fail;
            return reading_;
        }
    }
    return finish();
}

bool CommandLine::Parser::argument(const QString &text)
{
    switch (command_) {
    case Command::Sweep: reading_.Sweep.Sources.push_back({text, false}); return true;
    case Command::History: addresses_.append(text); return true;
    case Command::Changes: break;
    }
    return fail(QStringLiteral("changes takes no argument, not \"%1\"").arg(text));
}

CommandLine::Reading CommandLine::Parser::finish()
{
    reading_.What = Action::Fail;
    switch (command_) {
    case Command::Sweep:
        if (help_) {
            reading_.What = Action::SweepHelp;
            return reading_;
        }
        reading_.Error = Conflict(reading_.Sweep, given_);
        if (reading_.Error.isEmpty()) reading_.What = Action::Sweep;
        return reading_;
    case Command::Changes: reading_.What = help_ ? Action::ChangesHelp : Action::Changes; return reading_;
    case Command::History: break;
    }
    if (help_) {
        reading_.What = Action::HistoryHelp;
        return reading_;
    }
    if (addresses_.isEmpty()) {
        reading_.Error = QStringLiteral("history needs the address to show");
        return reading_;
    }
    if (addresses_.size() > 1) {
        reading_.Error = QStringLiteral("history takes one address, not also \"%1\"").arg(addresses_[1]);
        return reading_;
    }
    const std::optional<std::uint32_t> address = DottedAddress(addresses_.first());
    if (!address) {
        reading_.Error = QStringLiteral("\"%1\" is not an IPv4 address such as 192.0.2.1").arg(addresses_.first());
        return reading_;
    }
    reading_.Sweep.Address = *address;
    reading_.What = Action::History;
    return reading_;
}

bool CommandLine::Parser::longOption(const QString &argument)
{
    const qsizetype equals = argument.indexOf(u'=');
    const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
    const KnownOption *option = name.size() > 1 ? byLong(name) : nullptr;
    if (!option) return fail(QStringLiteral("unknown option \"%1\"").arg(argument));
    const QString shown = QStringLiteral("--") + name;
    if (equals >= 0 && option->value == Value::None) return fail(shown + QStringLiteral(" takes no value"));
    return take(*option, shown, equals < 0 ? std::nullopt : std::optional<QString>(argument.mid(equals + 1)));
}

bool CommandLine::Parser::shortCluster(const QString &argument)
{
    // "-an" is "-a -n"; a letter that takes a value takes the rest of the cluster
    // ("-t500") or, when nothing is left, the next argument.
    for (qsizetype i = 1; i < argument.size(); ++i) {
        const KnownOption *option = byShort(argument[i]);
        const QString shown = QStringLiteral("-") + argument[i];
        if (!option || option->shortName == '\0') return fail(QStringLiteral("unknown option \"%1\"").arg(shown));
        if (option->value == Value::None) {
            if (!take(*option, shown, std::nullopt)) return false;
            continue;
        }
        const QString rest = argument.mid(i + 1);
        return take(*option, shown, rest.isEmpty() ? std::nullopt : std::optional<QString>(rest));
    }
    return true;
}

bool CommandLine::Parser::take(const KnownOption &option, const QString &shownName, std::optional<QString> value)
{
    if (!takes(option.id))
        return fail(QStringLiteral("%1 takes no %2").arg(QLatin1String(commandName(int(command_))), shownName));
    if (!value && option.value == Value::Required) {
        if (next_ >= args_.size()) return fail(shownName + QStringLiteral(" needs a value"));
        value = args_[next_++];
    }
    if (!value && option.value == Value::Optional && next_ < args_.size() && !looksLikeOption(args_[next_]))
        value = args_[next_++];
    given_.insert(option.id);
    return apply(option, shownName, value.value_or(QString()));
}

bool CommandLine::Parser::number(const QString &shownName, const QString &value, int low, int high, int &into)
{
    const std::optional<int> n = wholeNumber(value, low, high);
    if (!n) {
        return fail(QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\"")
                        .arg(shownName).arg(low).arg(high).arg(value));
    }
    into = *n;
    return true;
}

bool CommandLine::Parser::apply(const KnownOption &option, const QString &shownName, const QString &value)
{
    Options &o = reading_.Sweep;
    switch (option.id) {
    case Id::Help: help_ = true; return true;
    case Id::File:
        if (value.isEmpty()) return fail(shownName + QStringLiteral(" needs a file name"));
        o.Sources.push_back({value, true});
        return true;
    case Id::Settings:
        o.UseSettings = true;
        o.SettingsFolder = value.isEmpty() ? QString() : withSlash(value);
        return true;
    case Id::TimeOut: return number(shownName, value, 1, kMaxTimeOutMs, o.TimeOutMs);
    case Id::Dns: o.ReverseDns = true; return true;
    case Id::Rate: return number(shownName, value, 0, kMaxRate, o.Rate);
    case Id::Retries: return number(shownName, value, 0, kMaxRetries, o.Retries);
    case Id::Paced: o.Paced = true; return true;
    case Id::Format:
        if (value == QLatin1String("text")) o.OutputFormat = Format::Text;
        else if (value == QLatin1String("csv")) o.OutputFormat = Format::Csv;
        else if (value == QLatin1String("json")) o.OutputFormat = Format::Json;
        else return fail(QStringLiteral("%1 is text, csv or json, not \"%2\"").arg(shownName, value));
        return true;
    case Id::Alive: o.Show = Filter::Alive; return true;
    case Id::Unreachable: o.Show = Filter::Unreachable; return true;
    case Id::NoHistory: o.Record = false; return true;
    case Id::Changes: o.MarkChanges = true; return true;
    }
    return fail(QStringLiteral("unknown option \"%1\"").arg(shownName));
}

QString CommandLine::Conflict(const Options &options, const std::set<Id> &given)
{
    if (given.count(Id::Alive) && given.count(Id::Unreachable))
        return QStringLiteral("--alive and --unreachable exclude each other");
    if (options.Paced && (given.count(Id::Rate) || given.count(Id::Retries)))
        return QStringLiteral("--paced sends one request at a time: it takes no --rate or --retries");
    if (options.MarkChanges && !options.Record)
        return QStringLiteral("--changes asks the history of this sweep: it takes no --no-history");
    if (options.UseSettings) {
        // The saved settings decide what is swept and how, so that the records written
        // match those of the window's sweep.
        if (!options.Sources.empty()) return QStringLiteral("--settings takes no targets and no --file");
        for (Id id : {Id::TimeOut, Id::Dns, Id::Rate, Id::Retries, Id::Paced}) {
            if (given.count(id))
                return QStringLiteral("--settings sweeps with the saved options: it takes no --timeout, --dns, "
                                      "--rate, --retries or --paced");
        }
        return {};
    }
    if (options.Sources.empty()) return QStringLiteral("no target given");
    return {};
}

CommandLine::Reading CommandLine::Read(const QStringList &arguments)
{
    Reading reading;
    if (arguments.isEmpty()) {
        reading.Error = QStringLiteral("no command given");
        return reading;
    }
    const QString &command = arguments.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        reading.What = Action::Help;
        return reading;
    }
    if (command == QLatin1String("--version")) {
        reading.What = Action::Version;
        return reading;
    }
    if (command == QLatin1String("sweep")) return Parser(Command::Sweep, arguments.mid(1)).Run();
    if (command == QLatin1String("changes")) return Parser(Command::Changes, arguments.mid(1)).Run();
    if (command == QLatin1String("history")) return Parser(Command::History, arguments.mid(1)).Run();
    reading.Error = looksLikeOption(command) ? QStringLiteral("unknown option \"%1\"").arg(command)
                                             : QStringLiteral("unknown command \"%1\"").arg(command);
    return reading;
}

std::optional<std::uint32_t> CommandLine::DottedAddress(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return std::nullopt;
    std::uint32_t address = 0;
    for (const QString &part : parts) {
        const std::optional<int> octet = part.size() <= 3 ? wholeNumber(part, 0, 255) : std::nullopt;
        if (!octet) return std::nullopt;
        address = address << 8 | std::uint32_t(*octet);
    }
    return address;
}
