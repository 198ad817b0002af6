#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A list of lines that loads itself from a text file and saves itself to one.
//
// Loading accepts CR, LF or CR LF as line ends; a line break at the very end adds no
// empty line. A byte-order mark selects UTF-8 or UTF-16; without one the bytes are
// read as UTF-8 where they are valid UTF-8, else as Windows-1252.
// Saving writes every line followed by CR LF, the last one included, in the encoding
// the list was loaded with (UTF-8 without mark for a list that was never loaded).
// A save goes through a temporary file and an atomic rename, so a crash or a full
// disk never leaves a half-written file behind.
class TStringList {
public:
    enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

    QStringList Lines;
    Encoding FileEncoding = Encoding::Utf8;

    // Throws EFileError naming the file and the reason.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;

    // The pure halves of the two, for tests and fuzzing.
    static QStringList Decode(const QByteArray &bytes, Encoding *detected = nullptr);
    static QByteArray Encode(const QStringList &lines, Encoding encoding);
    static QStringList SplitLines(QStringView text);
};
