#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// A small RFC 4180 reader, written apart from the code under test: fields split at
// commas, records at CR LF or LF; a quoted field may hold commas, line breaks and
// doubled quotes. Throws on a malformed quote.
inline std::vector<QStringList> ReadCsv(const QString &text)
{
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false, wasQuoted = false, any = false;
    auto endField = [&] {
        record.append(field);
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        records.push_back(record);
        record.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"') field += text[++i];
            else quoted = false;
            continue;
        }
        any = true;
        if (c == u'"') {
            if (!field.isEmpty() || wasQuoted) throw std::runtime_error("quote inside an unquoted field");
            quoted = wasQuoted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            endRecord();
        } else if (c == u'\n') {
            endRecord();
        } else {
            if (wasQuoted) throw std::runtime_error("text after a closing quote");
            field += c;
        }
    }
    if (quoted) throw std::runtime_error("unterminated quote");
    if (any) endRecord();
    return records;
}
