#include "platform/EFileError.h"
#include "platform/TStringList.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Enc = TStringList::Encoding;

struct LineCase {
    const char *name;
    QByteArray bytes;
    QStringList lines;
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, SplitsOnCrLfAndCrLf)
{
    EXPECT_EQ(TStringList::Decode(GetParam().bytes), GetParam().lines) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    TextFile, LineEnds,
    ::testing::Values(
        LineCase{"empty", QByteArray(), {}},
        LineCase{"one line without break", "a", {"a"}},
        LineCase{"final CRLF adds no line", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"LF", "a\nb\n", {"a", "b"}},
        LineCase{"CR", "a\rb\r", {"a", "b"}},
        LineCase{"lone CR at the end", "a\r", {"a"}},
        LineCase{"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        LineCase{"empty lines inside", "a\r\n\r\n\nb", {"a", "", "", "b"}},
        LineCase{"just a break", "\r\n", {""}},
        LineCase{"LF CR is two breaks", "a\n\rb", {"a", "", "b"}}));

TEST(TextFile, DetectsEncodings)
{
    Enc enc{};
    EXPECT_EQ(TStringList::Decode("caf\xC3\xA9", &enc), QStringList{u"café"_qs});
    EXPECT_EQ(enc, Enc::Utf8);

    EXPECT_EQ(TStringList::Decode("\xEF\xBB\xBFx\r\n", &enc), QStringList{"x"});
    EXPECT_EQ(enc, Enc::Utf8Bom);

    // Invalid UTF-8 without a mark is Windows-1252: 0x80 is the euro sign.
    EXPECT_EQ(TStringList::Decode("caf\xE9 \x80", &enc), QStringList{u"café €"_qs});
    EXPECT_EQ(enc, Enc::Windows1252);

    EXPECT_EQ(TStringList::Decode(QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10), &enc),
              (QStringList{"a", "b"}));
    EXPECT_EQ(enc, Enc::Utf16LE);

    EXPECT_EQ(TStringList::Decode(QByteArray("\xFE\xFF\0a\0\n", 6), &enc), QStringList{"a"});
    EXPECT_EQ(enc, Enc::Utf16BE);
}

TEST(TextFile, OnlyTheFirstByteOrderMarkIsTakenOff)
{
    // A second mark right after the first is a character of the text; dropping it
    // would change the file on the next save.
    const QStringList lines = TStringList::Decode("\xEF\xBB\xBF\xEF\xBB\xBFx");
    EXPECT_EQ(lines, QStringList{QString(QChar(0xFEFF)) + u'x'});
    EXPECT_EQ(TStringList::Decode(TStringList::Encode(lines, Enc::Utf8Bom)), lines);
    EXPECT_EQ(TStringList::Decode(QByteArray("\xFF\xFE\xFF\xFE" "a\0", 6)),
              QStringList{QString(QChar(0xFEFF)) + u'a'});
}

TEST(TextFile, HostileBytesDecodeWithoutCrashing)
{
    // Odd-length UTF-16, a truncated UTF-8 sequence, NUL bytes in a line.
    EXPECT_EQ(TStringList::Decode(QByteArray("\xFF\xFE" "a\0b", 5)).size(), 1);
    Enc enc{};
    EXPECT_EQ(TStringList::Decode("ab\xC3", &enc).size(), 1);
    EXPECT_EQ(enc, Enc::Windows1252);
    const QStringList nul = TStringList::Decode(QByteArray("a\0b\nc", 5));
    ASSERT_EQ(nul.size(), 2);
    EXPECT_EQ(nul[0].size(), 3);
}

TEST(TextFile, EncodeWritesCrLfAfterEveryLine)
{
    EXPECT_EQ(TStringList::Encode({}, Enc::Utf8), QByteArray());
    EXPECT_EQ(TStringList::Encode({"a", "", "b"}, Enc::Utf8), QByteArray("a\r\n\r\nb\r\n"));
    EXPECT_EQ(TStringList::Encode({u"€é"_qs}, Enc::Windows1252), QByteArray("\x80\xE9\r\n"));
    EXPECT_EQ(TStringList::Encode({u"\u4E2D"_qs}, Enc::Windows1252), QByteArray("?\r\n"));
    EXPECT_EQ(TStringList::Encode({"a"}, Enc::Utf16LE), QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8));
}

TEST(TextFile, SaveKeepsTheEncodingItWasLoadedWith)
{
    TempDir dir;
    for (const QByteArray &original :
         {QByteArray("\xFF\xFE" "x\0\n\0", 6), QByteArray("\xEF\xBB\xBFx\n"), QByteArray("\xE9\n")}) {
        TempDir::writeBytes(dir.path("f.txt"), original);
        TStringList list;
        list.LoadFromFile(dir.path("f.txt"));
        list.Lines.append("y");
        list.SaveToFile(dir.path("f.txt"));
        TStringList again;
        again.LoadFromFile(dir.path("f.txt"));
        EXPECT_EQ(again.FileEncoding, list.FileEncoding);
        EXPECT_EQ(again.Lines, list.Lines);
    }
}

TEST(TextFile, SaveReplacesAndLoadReportsMissingFiles)
{
    TempDir dir;
    const QString f = dir.path("log.txt");
    TempDir::writeBytes(f, QByteArray(10000, 'x'));
    TStringList list;
    list.Lines = {"one"};
    list.SaveToFile(f);
    EXPECT_EQ(TempDir::readBytes(f), QByteArray("one\r\n"));

    TStringList missing;
    EXPECT_THROW(missing.LoadFromFile(dir.path("nope.txt")), EFileError);
}

TEST(TextFile, FailedSaveNamesTheFileAndLeavesNoTrace)
{
    TempDir dir;
    const QString f = dir.path("no/such/folder/out.txt");
    TStringList list;
    list.Lines = {"x"};
    try {
        list.SaveToFile(f);
        FAIL() << "saved into a missing folder";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(f));
        EXPECT_EQ(e.FileName(), f);
    }
    EXPECT_FALSE(QFileInfo::exists(f));
}

} // namespace
