#include "platform/Application.h"
#include "platform/TMaskEdit.h"
#include "support/FormsFixture.h"
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

class SettingsFile : public FormsFixture {
protected:
    QString ini() const { return dir.path("Kelvara.ini"); }
    void store(const QByteArray &bytes) const { TempDir::writeBytes(ini(), bytes); }
    QByteArray stored() const { return TempDir::readBytes(ini()); }

    static QString yes(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    // What the controls show, in one line for readable failures.
    static QString controls()
    {
        return QStringLiteral("dns=%1 result=%2 path=%3 log=%4 timeout=%5 ranges=%6 marker=%7 shown=%8 imported=%9")
            .arg(yes(Form1->DNSchk->isChecked()))
            .arg(yes(Form1->WriteResultChk->isChecked()))
            .arg(Form1->ResultFileEdt->text())
            .arg(yes(Form1->WriteLogChk->isChecked()))
            .arg(Form1->TimeOutEdt->Text())
            .arg(RangeLines().join(u'|'))
            .arg(Form1->Label4->text())
            .arg(yes(!Form1->Label4->isHidden()))
            .arg(yes(Form1->FileImported()));
    }
};

TEST_F(SettingsFile, BothDefaultColumns)
{
    // No file: the values the window is created with.
    Form1->ReadIniFile();
    EXPECT_EQ(controls(), "dns=true result=false path= log=false timeout=4000 ranges= marker=no shown=true imported=false");

    // A file that lacks every key: the defaults of the reading.
    store("[config]\r\n");
    Form1->ReadIniFile();
    EXPECT_EQ(controls(), "dns=true result=true path=" + dir.folder() +
                              "Kelvara.log log=false timeout=5000 ranges= marker=no shown=false imported=false");
}

struct BoolCase {
    const char *value;
    bool writeLog;   // default false
    bool reverseDns; // default true
};

class SettingsBool : public SettingsFile, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(SettingsBool, IntegerOrDefault)
{
    const QByteArray v = GetParam().value;
    store("[config]\r\nWriteLog=" + v + "\r\nReverseDNS=" + v + "\r\n");
    Form1->DNSchk->setChecked(!GetParam().reverseDns);
    Form1->ReadIniFile();
    EXPECT_EQ(Form1->WriteLogChk->isChecked(), GetParam().writeLog) << v.constData();
    EXPECT_EQ(Form1->DNSchk->isChecked(), GetParam().reverseDns) << v.constData();
}

INSTANTIATE_TEST_SUITE_P(Records, SettingsBool,
                         ::testing::Values(BoolCase{"2", true, true}, BoolCase{"0x1", true, true},
                                           BoolCase{"yes", false, true}, BoolCase{"0", false, false},
                                           BoolCase{"1", true, true}, BoolCase{"", false, true}));

TEST_F(SettingsFile, RangesInFileOrderWhateverTheKeys)
{
    PutRanges({"replaced - by the file"});
    store("[IpRange]\r\nB=192.0.2.5 - 192.0.2.9\r\nA=a=b\r\nR3=\r\n");
    Form1->ReadIniFile();
    EXPECT_EQ(RangeLines(), (QStringList{"192.0.2.5 - 192.0.2.9", "a=b", ""}));
}

struct MarkerCase {
    const char *stored;
    const char *text;
    bool shown;
    bool imported;
};

class SettingsMarker : public SettingsFile, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(SettingsMarker, StoredImportFile)
{
    store(QByteArray("[Import]\r\n") + GetParam().stored);
    Form1->ReadIniFile();
    EXPECT_EQ(Form1->Label4->text(), GetParam().text);
    EXPECT_EQ(!Form1->Label4->isHidden(), GetParam().shown);
    EXPECT_EQ(Form1->FileImported(), GetParam().imported);
}

INSTANTIATE_TEST_SUITE_P(Records, SettingsMarker,
                         ::testing::Values(MarkerCase{"ImportFile=no", "no", false, false},
                                           MarkerCase{"", "no", false, false},
                                           MarkerCase{"ImportFile=No", "No", true, true},
                                           MarkerCase{"ImportFile=/home/u/ranges.txt", "/home/u/ranges.txt", true, true}));

TEST_F(SettingsFile, FirstRunWritesTheCreatedValuesAndTheSecondShowsTheDefaultPath)
{
    Form1->ReadIniFile();
    Form1->WriteIniFile();
    EXPECT_EQ(stored(), "[config]\r\nReverseDNS=1\r\nWriteResult=0\r\nWriteLog=0\r\nPingTimeOut=4000\r\n"
                        "FastSweep=0\r\nProbeRate=1000\r\nRetries=1\r\nHistory=1\r\nHistoryDays=90\r\n"
                        "\r\n[Import]\r\nImportFile=no\r\n");
    Form1->ReadIniFile();
    EXPECT_EQ(Form1->ResultFileEdt->text(), dir.folder() + "Kelvara.log");
}

TEST_F(SettingsFile, ValuesSurviveARestart)
{
    PutRanges({"192.0.2.1 - 192.0.2.9", "203.0.113.0 - 203.0.113.255"});
    Form1->DNSchk->setChecked(false);
    Form1->WriteResultChk->setChecked(true);
    Form1->WriteLogChk->setChecked(true);
    Form1->TimeOutEdt->SetText("250");
    Form1->ResultFileEdt->setText("/tmp/r.txt");
    Form1->Label4->setText("/tmp/ranges.txt");
    Form1->WriteIniFile();
    const QString before = controls();

    TearDown();
    SetUp();
    Form1->ReadIniFile();
    EXPECT_EQ(controls(), QString(before).replace("shown=false", "shown=true").replace("imported=false", "imported=true"));
}

TEST_F(SettingsFile, EmptyPathKeepsTheStoredOneAndDeletedRangesStayDeleted)
{
    store("[config]\r\nResFile=/old/r.txt\r\n[IpRange]\r\nR1=192.0.2.1 - 192.0.2.2\r\nR2=192.0.2.3 - 192.0.2.4\r\n");
    Form1->ReadIniFile();
    EXPECT_EQ(RangeLines().size(), 2);
    Form1->ResultFileEdt->clear();
    Form1->IpRangeLst->clear(); // every range deleted
    Form1->Label4->clear();     // marker emptied by a change: stored as "no"
    Form1->WriteIniFile();
    EXPECT_FALSE(stored().contains("IpRange"));
    EXPECT_TRUE(stored().contains("ImportFile=no\r\n"));

    PutRanges({"stale"});
    Form1->ReadIniFile();
    EXPECT_TRUE(RangeLines().isEmpty());
    EXPECT_EQ(Form1->ResultFileEdt->text(), "/old/r.txt");
}

TEST_F(SettingsFile, UnwritableFolderReportsTheFileAndStopsAtTheFirstWrite)
{
    TempDir::writeBytes(dir.path("file"), "x");
    Form1->DefDir = dir.path("file") + "/";
    Application::Get().Guard([] { Form1->WriteIniFile(); });
    EXPECT_EQ(dialogs.Errors(), QStringList{"Unable to write to " + dir.path("file") + "/Kelvara.ini"});
    EXPECT_EQ(QDir(dir.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
}

// Hostile settings files end in a clear state of the controls.
TEST_F(SettingsFile, Utf16File)
{
    const QString text = u"[config]\r\nWriteLog=1\r\nResFile=/tmp/ü.txt\r\n[IpRange]\r\nR1=192.0.2.1 - 192.0.2.2\r\n"_qs;
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    store(bytes);
    Form1->ReadIniFile();
    EXPECT_TRUE(Form1->WriteLogChk->isChecked());
    EXPECT_EQ(Form1->ResultFileEdt->text(), u"/tmp/ü.txt"_qs);
    EXPECT_EQ(RangeLines(), QStringList{"192.0.2.1 - 192.0.2.2"});
}

TEST_F(SettingsFile, BinaryGarbageGivesTheDefaults)
{
    QByteArray garbage;
    for (int i = 0; i < 1 << 16; ++i) garbage.append(char((i * 7919 + 13) & 0xFF));
    store(garbage);
    Form1->ReadIniFile();
    EXPECT_EQ(Form1->TimeOutEdt->Text(), "5000");
    EXPECT_TRUE(RangeLines().isEmpty());
}

TEST_F(SettingsFile, MegabyteValuesAreCut)
{
    store("[config]\r\nPingTimeOut=" + QByteArray(1 << 20, '7') + "\r\nResFile=" + QByteArray(1 << 20, 'r') +
          "\r\n[Import]\r\nImportFile=" + QByteArray(1 << 20, 'i') + "\r\n");
    Form1->ReadIniFile();
    EXPECT_EQ(Form1->TimeOutEdt->Text(), "77777");
    EXPECT_EQ(Form1->ResultFileEdt->text(), QString(2047, u'r'));
    EXPECT_EQ(Form1->Label4->text(), QString(2047, u'i'));
}

TEST_F(SettingsFile, HundredThousandRanges)
{
    QByteArray bytes("[IpRange]\r\n");
    for (int i = 1; i <= 100000; ++i)
        bytes += "R" + QByteArray::number(i) + "=10." + QByteArray::number(i >> 8) + "." +
                 QByteArray::number(i & 0xFF) + ".0 - 10.0.0.1\r\n";
    store(bytes);
    Form1->ReadIniFile();
    ASSERT_EQ(Form1->IpRangeLst->count(), 100000);
    Form1->WriteIniFile();
    Form1->IpRangeLst->clear();
    Form1->ReadIniFile();
    EXPECT_EQ(Form1->IpRangeLst->count(), 100000);
    EXPECT_EQ(Form1->IpRangeLst->item(99999)->text(), "10.390.160.0 - 10.0.0.1");
}

} // namespace
