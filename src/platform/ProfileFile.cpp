#include "platform/ProfileFile.h"

#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

struct ParsedLine {
    enum Kind { Other, Header, Key };
    Kind kind = Other;
    QStringView name;
    QStringView value;
};

ParsedLine parseLine(QStringView line)
{
    const QStringView t = line.trimmed();
    if (t.startsWith(u'[')) {
        // A header without its closing bracket still names a section, up to the line end.
        const qsizetype close = t.indexOf(u']');
        const QStringView name = close < 0 ? t.sliced(1) : t.sliced(1, close - 1);
        return {ParsedLine::Header, name.trimmed(), {}};
    }
    if (t.startsWith(u';')) return {};
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0) return {};
    const QStringView name = t.first(eq).trimmed();
    if (name.isEmpty()) return {};
    return {ParsedLine::Key, name, t.sliced(eq + 1).trimmed()};
}

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A value is one line of the file: whatever follows a line break would otherwise be
// read back as further keys or sections.
QString firstLine(const QString &value)
{
    for (qsizetype i = 0; i < value.size(); ++i)
        if (value[i] == u'\r' || value[i] == u'\n') return value.first(i);
    return value;
}

} // namespace

std::optional<QString> ProfileFile::FindValue(const QStringList &lines, QStringView section, QStringView key)
{
    bool inSection = false;
    for (const QString &line : lines) {
        const ParsedLine p = parseLine(line);
        if (p.kind == ParsedLine::Header)
            inSection = sameName(p.name, section);
        else if (inSection && p.kind == ParsedLine::Key && sameName(p.name, key))
            return p.value.first(std::min<qsizetype>(p.value.size(), MaxValueLength)).toString();
    }
    return std::nullopt;
}

std::vector<ProfileFile::KeyValue> ProfileFile::SectionValues(const QStringList &lines, QStringView section)
{
    std::vector<KeyValue> out;
    QSet<QString> seen;
    bool inSection = false;
    for (const QString &line : lines) {
        const ParsedLine p = parseLine(line);
        if (p.kind == ParsedLine::Header) {
            inSection = sameName(p.name, section);
        } else if (inSection && p.kind == ParsedLine::Key) {
            const QString folded = p.name.toString().toCaseFolded();
            if (seen.contains(folded)) continue;
            seen.insert(folded);
            out.emplace_back(p.name.toString(),
                             p.value.first(std::min<qsizetype>(p.value.size(), MaxValueLength)).toString());
        }
    }
    return out;
}

void ProfileFile::SetValue(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    const QString newLine = key + u'=' + firstLine(value);
    bool inSection = false;
    bool inFirstOccurrence = false;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine p = parseLine(lines[i]);
        if (p.kind == ParsedLine::Header) {
            inSection = sameName(p.name, section);
            inFirstOccurrence = inSection && insertAt < 0;
            if (inFirstOccurrence) insertAt = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (p.kind == ParsedLine::Key && sameName(p.name, key)) {
            lines[i] = newLine;
            return;
        }
        // New keys go after the last non-blank line of the section's first occurrence,
        // so the blank line that separates it from the next section stays in place.
        if (inFirstOccurrence && !QStringView(lines[i]).trimmed().isEmpty()) insertAt = i + 1;
    }
    if (insertAt >= 0) {
        lines.insert(insertAt, newLine);
        return;
    }
    if (!lines.isEmpty() && !QStringView(lines.last()).trimmed().isEmpty()) lines.append(QString());
    lines.append(u'[' + section + u']');
    lines.append(newLine);
}

void ProfileFile::RemoveSection(QStringList &lines, QStringView section)
{
    QStringList kept;
    kept.reserve(lines.size());
    bool inSection = false;
    for (QString &line : lines) {
        const ParsedLine p = parseLine(line);
        if (p.kind == ParsedLine::Header) inSection = sameName(p.name, section);
        if (!inSection) kept.append(std::move(line));
    }
    lines = std::move(kept);
}

void ProfileFile::ReplaceSection(QStringList &lines, const QString &section, const std::vector<KeyValue> &values)
{
    RemoveSection(lines, section);
    if (values.empty()) return;
    if (!lines.isEmpty() && !QStringView(lines.last()).trimmed().isEmpty()) lines.append(QString());
    lines.reserve(lines.size() + qsizetype(values.size()) + 1);
    lines.append(u'[' + section + u']');
    for (const KeyValue &kv : values) lines.append(kv.first + u'=' + firstLine(kv.second));
}

QString ProfileFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return FindValue(LoadForReading().Lines, section, key).value_or(defaultValue);
}

QStringList ProfileFile::ReadSection(const QString &section) const
{
    QStringList keys;
    for (const KeyValue &kv : SectionValues(LoadForReading().Lines, section)) keys.append(kv.first);
    return keys;
}

std::vector<ProfileFile::KeyValue> ProfileFile::ReadSectionValues(const QString &section) const
{
    return SectionValues(LoadForReading().Lines, section);
}

void ProfileFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Content content = LoadForWriting();
    SetValue(content.Lines, section, key, value);
    Save(content);
}

void ProfileFile::EraseSection(const QString &section)
{
    Content content = LoadForWriting();
    const qsizetype before = content.Lines.size();
    RemoveSection(content.Lines, section);
    if (content.Lines.size() != before) Save(content);
}

void ProfileFile::WriteSection(const QString &section, const std::vector<KeyValue> &values)
{
    Content content = LoadForWriting();
    const QStringList before = content.Lines;
    ReplaceSection(content.Lines, section, values);
    if (content.Lines != before) Save(content);
}

ProfileFile::Content ProfileFile::LoadForReading() const
{
    Content content;
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) return content;
    content.Lines = TStringList::Decode(file.readAll(), &content.FileEncoding);
    return content;
}

ProfileFile::Content ProfileFile::LoadForWriting() const
{
    Content content;
    QFile file(fileName_);
    if (!file.exists()) return content;
    if (!file.open(QIODevice::ReadOnly)) ThrowUnableToWrite();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) ThrowUnableToWrite();
    content.Lines = TStringList::Decode(bytes, &content.FileEncoding);
    return content;
}

void ProfileFile::Save(const Content &content) const
{
    QByteArray bytes = TStringList::Encode(content.Lines, content.FileEncoding);
    // Windows-1252 cannot hold every character a value may bring; rather than write "?"
    // in their place, such a file turns into UTF-8, which the reader recognises.
    if (content.FileEncoding == TStringList::Encoding::Windows1252 &&
        TStringList::Decode(bytes) != content.Lines)
        bytes = TStringList::Encode(content.Lines, TStringList::Encoding::Utf8);
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) ThrowUnableToWrite();
    if (file.write(bytes) != bytes.size() || !file.commit()) ThrowUnableToWrite();
}

void ProfileFile::ThrowUnableToWrite() const
{
    throw Exception(QStringLiteral("Unable to write to %1").arg(QFileInfo(fileName_).absoluteFilePath()));
}
