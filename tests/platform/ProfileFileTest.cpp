#include "platform/Exception.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

using Enc = TStringList::Encoding;

QByteArray utf16le(const QString &text)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QStringList lines(const char *text) { return TStringList::SplitLines(QString::fromUtf8(text)); }

struct FindCase {
    const char *name;
    const char *text;
    const char *section;
    const char *key;
    std::optional<QString> expected;
};

class ProfileFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(ProfileFind, FindsTheValue)
{
    const FindCase &c = GetParam();
    EXPECT_EQ(ProfileFile::FindValue(lines(c.text), QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
              c.expected)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    ProfileFile, ProfileFind,
    ::testing::Values(
        FindCase{"plain", "[config]\nWriteLog=1", "config", "WriteLog", "1"},
        FindCase{"section after others", "[a]\nk=1\n[config]\nk=2", "config", "k", "2"},
        FindCase{"names ignore case", "[CONFIG]\nwritelog=1", "Config", "WRITELOG", "1"},
        FindCase{"blanks around everything", "  [ config ]  \n  k  =  v w  \t", "config", "k", "v w"},
        FindCase{"value keeps its own =", "[s]\nk=a=b", "s", "k", "a=b"},
        FindCase{"empty value is a value", "[s]\nk=", "s", "k", ""},
        FindCase{"first of a repeated key", "[s]\nk=1\nk=2", "s", "k", "1"},
        FindCase{"a repeated section is one", "[s]\na=1\n[t]\nk=0\n[s]\nk=2", "s", "k", "2"},
        FindCase{"keys before any section belong to none", "k=1\n[s]", "s", "k", std::nullopt},
        FindCase{"comment line", "[s]\n;k=1", "s", "k", std::nullopt},
        FindCase{"line without =", "[s]\nk", "s", "k", std::nullopt},
        FindCase{"header without closing bracket", "[s\nk=1", "s", "k", "1"},
        FindCase{"key of another section", "[s]\n[t]\nk=1", "s", "k", std::nullopt},
        FindCase{"missing section", "[t]\nk=1", "s", "k", std::nullopt},
        FindCase{"non-ASCII names", "[Ämter]\nschlüssel=ü", "ämter", "SCHLÜSSEL", u"ü"_qs}));

TEST(ProfileFile, ValueIsCutAt2047Characters)
{
    const QString longValue(3000, u'x');
    const QStringList text{"[s]", "k=" + longValue};
    EXPECT_EQ(ProfileFile::FindValue(text, u"s", u"k"), QString(2047, u'x'));
    EXPECT_EQ(ProfileFile::SectionValues(text, u"s").at(0).second, QString(2047, u'x'));
}

TEST(ProfileFile, SectionValuesInFileOrderEachKeyOnce)
{
    const auto values = ProfileFile::SectionValues(
        lines("[IpRange]\nB=2\nA=1\n[x]\nC=9\n[iprange]\nb=3\n; R=4\nD=\nE=a=b"), u"IPRANGE");
    const std::vector<ProfileFile::KeyValue> expected{{"B", "2"}, {"A", "1"}, {"D", ""}, {"E", "a=b"}};
    EXPECT_EQ(values, expected);
}

struct SetCase {
    const char *name;
    const char *before;
    const char *section;
    const char *key;
    QString value;
    const char *after;
};

class ProfileSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(ProfileSet, WritesOneValue)
{
    const SetCase &c = GetParam();
    QStringList text = lines(c.before);
    ProfileFile::SetValue(text, QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.value);
    EXPECT_EQ(text, lines(c.after)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    ProfileFile, ProfileSet,
    ::testing::Values(
        SetCase{"empty file", "", "s", "k", "v", "[s]\nk=v"},
        SetCase{"replaces in place", "[s]\n  K = old \nz=1", "s", "k", "new", "[s]\nk=new\nz=1"},
        SetCase{"adds before the blank separator", "[s]\na=1\n\n[t]\nb=2", "s", "k", "v",
                "[s]\na=1\nk=v\n\n[t]\nb=2"},
        SetCase{"new section after a blank line", "[t]\nb=2", "s", "k", "v", "[t]\nb=2\n\n[s]\nk=v"},
        SetCase{"no second blank line", "[t]\nb=2\n", "s", "k", "v", "[t]\nb=2\n\n[s]\nk=v"},
        SetCase{"first occurrence takes new keys", "[s]\na=1\n[t]\n[s]\nb=2", "s", "k", "v",
                "[s]\na=1\nk=v\n[t]\n[s]\nb=2"},
        SetCase{"key in a later occurrence is replaced", "[s]\na=1\n[S]\nk=1", "s", "k", "2",
                "[s]\na=1\n[S]\nk=2"},
        SetCase{"a line break ends the value", "[s]", "s", "k", "a\r\n[config]\nWriteLog=1", "[s]\nk=a"},
        SetCase{"unrelated lines stay", "junk\x01\n[s]\n;note", "s", "k", "v", "junk\x01\n[s]\n;note\nk=v"}));

TEST(ProfileFile, RemoveSectionTakesEveryOccurrence)
{
    QStringList text = lines("[IpRange]\nR1=a\n\n[config]\nk=1\n[iprange]\nR2=b\n[Import]\nImportFile=no");
    ProfileFile::RemoveSection(text, u"IPRANGE");
    EXPECT_EQ(text, lines("[config]\nk=1\n[Import]\nImportFile=no"));
}

TEST(ProfileFile, ReplaceSectionEqualsEraseThenKeyByKey)
{
    const std::vector<ProfileFile::KeyValue> values{{"R1", "a - b"}, {"R2", "c\nR9=x"}, {"R3", ""}};
    for (const char *start : {"", "[IpRange]\nR1=old\nR7=old\n\n[Import]\nImportFile=no\n",
                              "[config]\nk=1\n[IPRANGE]\nX=1\n[iprange]\nY=2"}) {
        QStringList oneByOne = lines(start);
        ProfileFile::RemoveSection(oneByOne, u"IpRange");
        for (const auto &kv : values) ProfileFile::SetValue(oneByOne, "IpRange", kv.first, kv.second);
        QStringList whole = lines(start);
        ProfileFile::ReplaceSection(whole, "IpRange", values);
        EXPECT_EQ(whole, oneByOne) << start;
    }
    QStringList emptied = lines("[IpRange]\nR1=a\n[x]");
    ProfileFile::ReplaceSection(emptied, "IpRange", {});
    EXPECT_EQ(emptied, lines("[x]"));
}

// --- the file itself -------------------------------------------------------------

TEST(ProfileFileOnDisk, MissingFileGivesDefaultsAndIsCreatedByAWrite)
{
    TempDir dir;
    ProfileFile ini(dir.path("Kelvara.ini"));
    EXPECT_EQ(ini.ReadString("config", "k", "dflt"), "dflt");
    EXPECT_TRUE(ini.ReadSection("IpRange").isEmpty());
    ini.EraseSection("IpRange"); // nothing to erase: no file appears
    EXPECT_FALSE(QFile::exists(dir.path("Kelvara.ini")));
    ini.WriteString("config", "k", "v");
    EXPECT_EQ(TempDir::readBytes(dir.path("Kelvara.ini")), QByteArray("[config]\r\nk=v\r\n"));
}

struct EncodingCase {
    const char *name;
    QByteArray before;
    QByteArray after; // after writing "Import" / "ImportFile" = "é"
};

class ProfileEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ProfileEncoding, WriteKeepsTheFilesEncoding)
{
    TempDir dir;
    const QString path = dir.path("Kelvara.ini");
    TempDir::writeBytes(path, GetParam().before);
    ProfileFile ini(path);
    EXPECT_EQ(ini.ReadString("config", "WriteLog", "?"), u"1"_qs) << GetParam().name;
    ini.WriteString("Import", "ImportFile", u"é"_qs);
    EXPECT_EQ(TempDir::readBytes(path), GetParam().after) << GetParam().name;
    EXPECT_EQ(ini.ReadString("import", "importfile", "?"), u"é"_qs) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    ProfileFile, ProfileEncoding,
    ::testing::Values(
        EncodingCase{"UTF-8", "[config]\nWriteLog=1\n",
                     "[config]\r\nWriteLog=1\r\n\r\n[Import]\r\nImportFile=\xC3\xA9\r\n"},
        EncodingCase{"UTF-8 with mark", "\xEF\xBB\xBF[config]\r\nWriteLog=1\r\n",
                     "\xEF\xBB\xBF[config]\r\nWriteLog=1\r\n\r\n[Import]\r\nImportFile=\xC3\xA9\r\n"},
        EncodingCase{"Windows-1252", "[config]\r\nWriteLog=1\r\n;\xE9\r\n",
                     "[config]\r\nWriteLog=1\r\n;\xE9\r\n\r\n[Import]\r\nImportFile=\xE9\r\n"},
        EncodingCase{"UTF-16 with mark", utf16le(u"[config]\r\nWriteLog=1"_qs),
                     utf16le(u"[config]\r\nWriteLog=1\r\n\r\n[Import]\r\nImportFile=é\r\n"_qs)}));

TEST(ProfileFileOnDisk, Windows1252FileTurnsUtf8RatherThanLoseACharacter)
{
    TempDir dir;
    const QString path = dir.path("Kelvara.ini");
    TempDir::writeBytes(path, "[config]\r\nName=caf\xE9\r\n");
    ProfileFile ini(path);
    ini.WriteString("Import", "ImportFile", u"/home/用户/ranges.txt"_qs);
    EXPECT_EQ(ini.ReadString("Import", "ImportFile", ""), u"/home/用户/ranges.txt"_qs);
    EXPECT_EQ(ini.ReadString("config", "Name", ""), u"café"_qs);
}

TEST(ProfileFileOnDisk, EraseSectionRewritesTheFile)
{
    TempDir dir;
    const QString path = dir.path("Kelvara.ini");
    TempDir::writeBytes(path, "[IpRange]\r\nR1=a\r\n[Import]\r\nImportFile=no\r\n");
    ProfileFile ini(path);
    ini.EraseSection("iprange");
    EXPECT_EQ(TempDir::readBytes(path), QByteArray("[Import]\r\nImportFile=no\r\n"));
}

TEST(ProfileFileOnDisk, RefusedWriteNamesTheFileAndWritesNothing)
{
    TempDir dir;
    // A file where a folder should be: refused even for root.
    TempDir::writeBytes(dir.path("notafolder"), "x");
    const QString path = dir.path("notafolder") + "/Kelvara.ini";
    ProfileFile ini(path);
    for (int op = 0; op < 2; ++op) {
        try {
            if (op == 0) ini.WriteString("config", "k", "v");
            else ini.WriteString("IpRange", "R1", "v");
            FAIL() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Unable to write to " + path);
        }
    }
    EXPECT_EQ(TempDir::readBytes(dir.path("notafolder")), QByteArray("x"));
    EXPECT_EQ(QDir(dir.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"notafolder"});
}

TEST(ProfileFileOnDisk, AFolderInPlaceOfTheFileReadsAsEmptyAndRefusesWrites)
{
    TempDir dir;
    const QString path = dir.path("Kelvara.ini");
    QDir().mkpath(path);
    ProfileFile ini(path);
    EXPECT_EQ(ini.ReadString("config", "k", "d"), "d");
    EXPECT_THROW(ini.WriteString("config", "k", "v"), Exception);
}

TEST(ProfileFileOnDisk, BinaryGarbageIsReadAndKeptAroundNewKeys)
{
    TempDir dir;
    const QString path = dir.path("Kelvara.ini");
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i) garbage.append(char((i * 131 + 7) & 0xFF));
    TempDir::writeBytes(path, garbage);
    ProfileFile ini(path);
    EXPECT_EQ(ini.ReadString("config", "WriteLog", "d"), "d");
    ini.WriteString("config", "WriteLog", "1");
    EXPECT_EQ(ini.ReadString("config", "WriteLog", "d"), "1");
}

} // namespace
