#include "cli/SweepTargets.h"

#include "platform/Exception.h"
#include "platform/TStringList.h"
#include "records/ImportLine.h"
#include "sweep/SweepAddressList.h"

#include <QByteArray>

namespace {

QByteArray readAll(std::FILE *stream)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, stream);
        bytes.append(buffer, qsizetype(n));
        if (n < sizeof buffer) break;
    }
    return bytes;
}

} // namespace

QString SweepTargets::EntryOf(const QString &target)
{
    const bool single = !target.contains(u'-') && !target.contains(u'/');
    try {
        const ImportLine::Reading r = ImportLine::Read(single ? target + u'-' + target : target);
        return r.Valid ? r.Entry() : QString();
    } catch (const Exception &) {
        // A prefix that is no number, or a run of digits too long to be one: wrong as well.
        return {};
    }
}

QString SweepTargets::Quoted(const QString &text)
{
    const QString shown = text.size() > kShownLength ? text.first(kShownLength) + QStringLiteral("...") : text;
    return u'"' + shown + u'"';
}

bool SweepTargets::AddTarget(const QString &target)
{
    const QString entry = EntryOf(target);
    if (entry.isEmpty()) {
        problems_.append(QStringLiteral("kelvara: wrong target ") + Quoted(target));
        ++skipped_;
        return false;
    }
    entries_.append(entry);
    return true;
}

void SweepTargets::AddLines(const QStringList &lines, const QString &fileName)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty()) continue;
        const QString entry = EntryOf(line);
        if (!entry.isEmpty()) {
            entries_.append(entry);
            continue;
        }
        problems_.append(QStringLiteral("%1:%2: wrong format: %3").arg(fileName, QString::number(i + 1), Quoted(line)));
        ++skipped_;
    }
}

void SweepTargets::AddFile(const QString &fileName, std::FILE *standardInput)
{
    if (fileName == QLatin1String("-")) {
        AddLines(TStringList::Decode(readAll(standardInput)), QStringLiteral("<stdin>"));
        return;
    }
    TStringList file;
    file.LoadFromFile(fileName);
    AddLines(file.Lines, fileName);
}

std::uint64_t SweepTargets::AddressCount() const { return SweepAddressList::CountOf(entries_); }
