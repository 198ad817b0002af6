#include "platform/Exception.h"
#include "records/Settings.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct BoolCase {
    const char *text;
    bool ifDefaultTrue;
    bool ifDefaultFalse;
};

class SettingsBool : public ::testing::TestWithParam<BoolCase> {};

TEST_P(SettingsBool, ReadsAnIntegerElseTheDefault)
{
    const BoolCase &c = GetParam();
    EXPECT_EQ(Settings::BoolValue(c.text, true), c.ifDefaultTrue) << c.text;
    EXPECT_EQ(Settings::BoolValue(c.text, false), c.ifDefaultFalse) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsBool,
                         ::testing::Values(BoolCase{"1", true, true}, BoolCase{"0", false, false},
                                           BoolCase{"2", true, true}, BoolCase{"-1", true, true},
                                           BoolCase{"0x1", true, true}, BoolCase{"0X10", true, true},
                                           BoolCase{"0x0", false, false}, BoolCase{"yes", true, false},
                                           BoolCase{"true", true, false}, BoolCase{"", true, false},
                                           BoolCase{"1.0", true, false}, BoolCase{"99999999999", true, false}));

class SettingsFileTest : public ::testing::Test {
protected:
    TempDir dir;
    QString ini() const { return dir.path("Kelvara.ini"); }
    void store(const QByteArray &bytes) const { TempDir::writeBytes(ini(), bytes); }
};

TEST_F(SettingsFileTest, NoFileOrAFolderReadsNothing)
{
    EXPECT_FALSE(Settings::Read(dir.folder()).has_value());
    QDir().mkpath(ini());
    EXPECT_FALSE(Settings::Read(dir.folder()).has_value());
}

TEST_F(SettingsFileTest, FileLackingEveryKeyGivesTheDefaults)
{
    store("");
    const auto s = Settings::Read(dir.folder());
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(s->ReverseDNS);
    EXPECT_TRUE(s->WriteResult);
    EXPECT_FALSE(s->WriteLog);
    EXPECT_EQ(s->PingTimeOut, "5000");
    EXPECT_EQ(s->ResFile, dir.folder() + "Kelvara.log");
    EXPECT_TRUE(s->IpRanges.isEmpty());
    EXPECT_EQ(s->ImportFile, "no");
}

TEST_F(SettingsFileTest, ReadsEveryValue)
{
    store("[Import]\r\nImportFile=No\r\n"
          "[IpRange]\r\nB=10.0.0.2 - 10.0.0.3\r\nA=a=b\r\nR7=\r\n"
          "[config]\r\nReverseDNS=yes\r\nWriteResult=0\r\nWriteLog=0x1\r\nPingTimeOut=123\r\nResFile=/x/r.txt\r\n");
    const auto s = Settings::Read(dir.folder());
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(s->ReverseDNS);
    EXPECT_FALSE(s->WriteResult);
    EXPECT_TRUE(s->WriteLog);
    EXPECT_EQ(s->PingTimeOut, "123");
    EXPECT_EQ(s->ResFile, "/x/r.txt");
    EXPECT_EQ(s->IpRanges, (QStringList{"10.0.0.2 - 10.0.0.3", "a=b", ""}));
    EXPECT_EQ(s->ImportFile, "No");
}

TEST_F(SettingsFileTest, FirstWriteHoldsEveryValueInOrder)
{
    Settings s;
    s.ReverseDNS = true;
    s.WriteResult = false;
    s.PingTimeOut = "4000";
    s.ResFile.clear();
    s.ImportFile.clear();
    s.Write(dir.folder());
    EXPECT_EQ(TempDir::readBytes(ini()),
              QByteArray("[config]\r\nReverseDNS=1\r\nWriteResult=0\r\nWriteLog=0\r\nPingTimeOut=4000\r\n"
                         "FastSweep=0\r\nProbeRate=1000\r\nRetries=1\r\nHistory=1\r\nHistoryDays=90\r\n"
                         "\r\n[Import]\r\nImportFile=no\r\n"));
    EXPECT_EQ(Settings::Read(dir.folder())->ResFile, dir.folder() + "Kelvara.log");
}

TEST_F(SettingsFileTest, RewriteKeepsResFileWhenEmptyAndDropsDeletedRanges)
{
    store("[config]\r\nResFile=/old/r.txt\r\n[IpRange]\r\nR1=10.0.0.1 - 10.0.0.2\r\nR2=10.0.0.5 - 10.0.0.6\r\n");
    Settings s;
    s.ResFile.clear();
    s.IpRanges = {"10.9.9.9 - 10.9.9.9"};
    s.Write(dir.folder());
    auto back = Settings::Read(dir.folder());
    EXPECT_EQ(back->ResFile, "/old/r.txt");
    EXPECT_EQ(back->IpRanges, QStringList{"10.9.9.9 - 10.9.9.9"});

    s.IpRanges.clear(); // every range deleted: none come back
    s.Write(dir.folder());
    back = Settings::Read(dir.folder());
    EXPECT_TRUE(back->IpRanges.isEmpty());
    EXPECT_FALSE(TempDir::readBytes(ini()).contains("IpRange"));
}

TEST_F(SettingsFileTest, RefusedWriteNamesTheFileAndLeavesNothing)
{
    TempDir::writeBytes(dir.path("file"), "x");
    const QString folder = dir.path("file") + "/";
    try {
        Settings{}.Write(folder);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + folder + "Kelvara.ini");
    }
    EXPECT_EQ(QDir(dir.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
}

// Hostile settings files: each reads to a clear result without a crash.
TEST_F(SettingsFileTest, Utf16FileIsRead)
{
    const QString text = u"[config]\r\nWriteLog=1\r\nResFile=/tmp/ü.txt\r\n"_qs;
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    store(bytes);
    const auto s = Settings::Read(dir.folder());
    EXPECT_TRUE(s->WriteLog);
    EXPECT_EQ(s->ResFile, u"/tmp/ü.txt"_qs);
    s->Write(dir.folder());
    EXPECT_TRUE(TempDir::readBytes(ini()).startsWith(QByteArray("\xFF\xFE[\0", 4)));
}

TEST_F(SettingsFileTest, GarbageReadsAsDefaults)
{
    QByteArray garbage;
    for (int i = 0; i < 1 << 16; ++i) garbage.append(char((i * 7919 + 13) & 0xFF));
    store(garbage);
    const auto s = Settings::Read(dir.folder());
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->PingTimeOut, "5000");
    s->Write(dir.folder());
    EXPECT_EQ(Settings::Read(dir.folder())->PingTimeOut, "5000");
}

TEST_F(SettingsFileTest, MegabyteValueIsCut)
{
    store("[config]\r\nResFile=" + QByteArray(1 << 20, 'r') + "\r\n[IpRange]\r\nR1=" + QByteArray(1 << 20, '1') + "\r\n");
    const auto s = Settings::Read(dir.folder());
    EXPECT_EQ(s->ResFile, QString(2047, u'r'));
    EXPECT_EQ(s->IpRanges, QStringList{QString(2047, u'1')});
}

TEST_F(SettingsFileTest, HundredThousandKeys)
{
    QByteArray bytes("[IpRange]\r\n");
    for (int i = 1; i <= 100000; ++i) bytes += "R" + QByteArray::number(i) + "=10.0.0.1 - 10.0.0." + QByteArray::number(i % 250) + "\r\n";
    store(bytes);
    const auto s = Settings::Read(dir.folder());
    ASSERT_EQ(s->IpRanges.size(), 100000);
    EXPECT_EQ(s->IpRanges.last(), "10.0.0.1 - 10.0.0.0");
    s->Write(dir.folder());
    EXPECT_EQ(Settings::Read(dir.folder())->IpRanges, s->IpRanges);
}

struct FastSweepCase {
    const char *name;
    QByteArray config; // the [config] lines
    bool fast;
    int rate, retries;
};

class FastSweepKeys : public SettingsFileTest, public ::testing::WithParamInterface<FastSweepCase> {};

TEST_P(FastSweepKeys, ReadWithTheirDefaultsForMissingAndBadValues)
{
    const FastSweepCase &c = GetParam();
    store("[config]\r\n" + c.config);
    const auto s = Settings::Read(dir.folder());
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->FastSweep, c.fast);
    EXPECT_EQ(s->ProbeRate, c.rate);
    EXPECT_EQ(s->Retries, c.retries);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FastSweepKeys,
    ::testing::Values(FastSweepCase{"Missing", "", false, 1000, 1},
                      FastSweepCase{"Set", "FastSweep=1\r\nProbeRate=250\r\nRetries=3\r\n", true, 250, 3},
                      FastSweepCase{"NoCapAndNoRetries", "FastSweep=0\r\nProbeRate=0\r\nRetries=0\r\n", false, 0, 0},
                      FastSweepCase{"Garbage", "FastSweep=yes\r\nProbeRate=fast\r\nRetries=-\r\n", false, 1000, 1},
                      FastSweepCase{"OutOfRange", "FastSweep=2\r\nProbeRate=-5\r\nRetries=11\r\n", false, 1000, 1},
                      FastSweepCase{"TooFast", "ProbeRate=1000001\r\n", false, 1000, 1},
                      FastSweepCase{"Hexadecimal", "ProbeRate=0x100\r\nRetries=$2\r\n", false, 256, 2}),
    [](const auto &info) { return std::string(info.param.name); });

struct HistoryCase {
    const char *name;
    QByteArray config;
    bool history;
    int days;
};

class HistoryKeys : public SettingsFileTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryKeys, ReadWithTheirDefaultsForMissingAndBadValues)
{
    const HistoryCase &c = GetParam();
    store("[config]\r\n" + c.config);
    const auto s = Settings::Read(dir.folder());
    EXPECT_EQ(s->History, c.history);
    EXPECT_EQ(s->HistoryDays, c.days);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HistoryKeys,
    ::testing::Values(HistoryCase{"Missing", "", true, 90},
                      HistoryCase{"Off", "History=0\r\nHistoryDays=0\r\n", false, 0},
                      HistoryCase{"Set", "History=1\r\nHistoryDays=7\r\n", true, 7},
                      HistoryCase{"Bad", "History=no\r\nHistoryDays=-1\r\n", true, 90},
                      HistoryCase{"OutOfRange", "History=2\r\nHistoryDays=36501\r\n", true, 90}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, FastSweepKeysAreWrittenAndReadBack)
{
    Settings s;
    s.FastSweep = true;
    s.ProbeRate = 0;
    s.Retries = 4;
    s.Write(dir.folder());
    const auto back = Settings::Read(dir.folder());
    EXPECT_TRUE(back->FastSweep);
    EXPECT_EQ(back->ProbeRate, 0);
    EXPECT_EQ(back->Retries, 4);
}

} // namespace
