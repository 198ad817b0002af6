#include "cli/HistoryCommand.h"

#include "cli/ExitStatus.h"
#include "cli/HistoryFormat.h"
#include "platform/ProgramFolder.h"
#include "records/SweepHistory.h"

#include <QFileInfo>

namespace {

QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c == u'\n' || c == u'\r') c = u' ';
    return text.simplified();
}

} // namespace

HistoryCommand::HistoryCommand(CommandLine::Options options, SweepCommand::Streams streams, QString programFolder)
    : options_(std::move(options)), streams_(streams), programFolder_(std::move(programFolder))
{
}

void HistoryCommand::say(const QString &line)
{
    const QByteArray bytes = (QStringLiteral("kelvara: ") + line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), streams_.Err);
    std::fflush(streams_.Err);
}

int HistoryCommand::Changes()
{
    return run([this](SweepHistory &history, std::string &out) {
        const auto changes = history.LastChanges();
        if (options_.OutputFormat == CommandLine::Format::Csv) out += HistoryFormat::ChangesCsvHeader();
        for (const SweepHistory::ChangeEntry &c : changes) HistoryFormat::AppendChange(out, options_.OutputFormat, c);
    });
}

int HistoryCommand::History()
{
    return run([this](SweepHistory &history, std::string &out) {
        const auto outcomes = history.History(options_.Address);
        if (options_.OutputFormat == CommandLine::Format::Csv) out += HistoryFormat::HistoryCsvHeader();
        for (const SweepHistory::PastOutcome &o : outcomes) HistoryFormat::AppendPast(out, options_.OutputFormat, o);
    });
}

int HistoryCommand::run(const std::function<void(SweepHistory &, std::string &)> &read)
{
    QString folder = options_.SettingsFolder;
    if (folder.isEmpty()) folder = programFolder_.isEmpty() ? ProgramFolder::Default() : programFolder_;
    const QString fileName = SweepHistory::FileName(folder);
    // Opening a missing or empty file would create the database: a question must not.
    const QFileInfo file(fileName);
    if (!file.exists() || (file.isFile() && file.size() == 0)) {
        say(QStringLiteral("no sweep recorded yet in %1").arg(folder));
        return ExitStatus::kDone;
    }
    std::string out;
    try {
        SweepHistory history(fileName);
        if (history.SweepCount() == 0) {
            say(QStringLiteral("no sweep recorded yet in %1").arg(folder));
            return ExitStatus::kDone;
        }
        read(history, out);
    } catch (const SweepHistory::Unusable &e) {
        say(oneLine(e.Why()));
        return ExitStatus::kSystemFailure;
    }
    if ((!out.empty() && std::fwrite(out.data(), 1, out.size(), streams_.Out) != out.size()) ||
        std::fflush(streams_.Out) != 0) {
        say(QStringLiteral("cannot write the results to standard output"));
        return ExitStatus::kSystemFailure;
    }
    return ExitStatus::kDone;
}
