#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>

// The range entries a command-line sweep probes, read from targets and from files of
// targets. A target is read as a line of a range import is ("start-end", or a network
// with "/"), except that a single address (no "-" and no "/") stands for the range
// from it to itself. A wrong target or line is noted and left out; the rest go on.
class SweepTargets {
public:
    // Adds one target; false (and a problem noted) when it is wrong.
    bool AddTarget(const QString &target);
    // Adds the lines of a target file, named `fileName` in problems; lines holding
    // nothing but blanks are skipped.
    void AddLines(const QStringList &lines, const QString &fileName);
    // Reads a target file ("-": `standardInput`) with the import's decoding (byte-order
    // marks, UTF-8 or Windows-1252, any line ends). Throws EFileError when the file
    // cannot be read.
    void AddFile(const QString &fileName, std::FILE *standardInput);

    // The range entry ("start - end") of one target; empty when the target is wrong.
    static QString EntryOf(const QString &target);

    const QStringList &Entries() const { return entries_; }
    std::uint64_t AddressCount() const;
    // The lines that report what was left out, in the order met: "FILE:LINE: wrong
    // format: ..." for a file line, "kelvara: wrong target ..." for an argument.
    const QStringList &Problems() const { return problems_; }
    // Targets and lines left out for being wrong.
    int Skipped() const { return skipped_; }

    // Lines are quoted cut to this many characters, so a huge line cannot flood the terminal.
    static constexpr qsizetype kShownLength = 256;
    static QString Quoted(const QString &text);

private:
    QStringList entries_;
    QStringList problems_;
    int skipped_ = 0;
};
