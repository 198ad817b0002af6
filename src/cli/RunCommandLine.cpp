#include "cli/RunCommandLine.h"

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/HelpText.h"
#include "cli/HistoryCommand.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <unistd.h>

namespace {

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int RunCommandLine(const QStringList &arguments, const SweepCommand::Streams &streams, const QString &programFolder)
{
    const CommandLine::Reading reading = CommandLine::Read(arguments);
    auto folder = [&] { return programFolder.isEmpty() ? ProgramFolder::Default() : programFolder; };
    switch (reading.What) {
    case CommandLine::Action::Help: print(streams.Out, HelpText::Main(folder())); return 0;
    case CommandLine::Action::SweepHelp: print(streams.Out, HelpText::Sweep(folder())); return 0;
    case CommandLine::Action::ChangesHelp: print(streams.Out, HelpText::Changes(folder())); return 0;
    case CommandLine::Action::HistoryHelp: print(streams.Out, HelpText::History(folder())); return 0;
    case CommandLine::Action::Version: print(streams.Out, HelpText::Version()); return 0;
    case CommandLine::Action::Sweep: return SweepCommand(reading.Sweep, streams, programFolder).Run();
    case CommandLine::Action::Changes: return HistoryCommand(reading.Sweep, streams, programFolder).Changes();
    case CommandLine::Action::History: return HistoryCommand(reading.Sweep, streams, programFolder).History();
    case CommandLine::Action::Fail: break;
    }
    print(streams.Err, QStringLiteral("kelvara: %1 (kelvara --help lists the commands and options)\n").arg(reading.Error));
    return ExitStatus::kBadUsage;
}

int RunCommandLine(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    // Results leave a batch at a time (ResultWriter flushes after each): a large buffer
    // lets a batch of thousands of lines go out in a few writes.
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    SweepCommand::Streams streams;
    streams.ErrIsTerminal = ::isatty(STDERR_FILENO) == 1;
    streams.OutIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    return RunCommandLine(arguments, streams);
}
