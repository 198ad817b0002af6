#pragma once

#include "platform/TStringList.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// An initialization file read and written one value at a time, as the Windows profile
// functions do: "[section]" header lines, each followed by "key=value" lines.
//
// Sections and keys are found wherever they stand and their names compare without
// regard to case; a section that appears twice is one section, its keys in file order,
// the first of a repeated key winning. Names and values are read without the blanks
// around them, and a value is cut to its first 2047 characters. Lines starting with
// ";" are comments. Every call opens the file and closes it again; nothing is held
// between calls. A write replaces the file atomically, in the encoding it was read in
// (UTF-8 or Windows-1252 without mark, UTF-8 or UTF-16 with one; UTF-8 for a new file),
// and throws Exception "Unable to write to <path>" when the file system refuses it.
class ProfileFile {
public:
    static constexpr int MaxValueLength = 2047;

    using KeyValue = std::pair<QString, QString>;

    explicit ProfileFile(QString fileName) : fileName_(std::move(fileName)) {}
    const QString &FileName() const { return fileName_; }

    // The value, or the default when the file, the section or the key is missing.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The section's key names in file order, each once.
    QStringList ReadSection(const QString &section) const;
    // Every key of the section with its value, as ReadSection and ReadString would give
    // them, in one access to the file.
    std::vector<KeyValue> ReadSectionValues(const QString &section) const;

    // Replaces the key's value, or adds the key at the end of its section, or adds the
    // section at the end of the file.
    void WriteString(const QString &section, const QString &key, const QString &value);
    // Removes every header of the section with all the lines under it.
    void EraseSection(const QString &section);
    // EraseSection followed by one WriteString per key, in one access to the file: a long
    // list costs one rewrite instead of one per key, and a refused write leaves the old
    // section whole instead of a part of the new one.
    void WriteSection(const QString &section, const std::vector<KeyValue> &values);

    // The pure halves, for tests and fuzzing: the same operations on the file's lines.
    static std::optional<QString> FindValue(const QStringList &lines, QStringView section, QStringView key);
    static std::vector<KeyValue> SectionValues(const QStringList &lines, QStringView section);
    static void SetValue(QStringList &lines, const QString &section, const QString &key, const QString &value);
    static void RemoveSection(QStringList &lines, QStringView section);
    static void ReplaceSection(QStringList &lines, const QString &section, const std::vector<KeyValue> &values);

private:
    struct Content {
        QStringList Lines;
        TStringList::Encoding FileEncoding = TStringList::Encoding::Utf8;
    };
    // Reading: a missing or unreadable file is an empty one, as the profile functions
    // answer with the defaults then.
    Content LoadForReading() const;
    // Writing: an existing file that cannot be read must not be replaced by a new one.
    Content LoadForWriting() const;
    void Save(const Content &content) const;
    [[noreturn]] void ThrowUnableToWrite() const;

    QString fileName_;
};
