// The activity log: the lines of the hidden memo Status, kept in "KelvaraLog.txt" in
// the program folder between runs.
#include "ui/Unit1.h"

#include "platform/Clock.h"
#include "records/LogText.h"
#include "platform/TMaskEdit.h"
#include "platform/TStatusMemo.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

namespace {


} // namespace

QString TForm1::LogFileName() const { return DefDir + QStringLiteral("KelvaraLog.txt"); }

void TForm1::WriteInLog(const QString &text)
{
    Status->Lines.Lines.append(LogText::EventLine(Clock::Get().Now(), QLocale::system(), text));
}

void TForm1::WriteHeaderInLog()
{
    if (!WriteLogChk->isChecked()) return;
    LogText::HeaderFacts facts;
    facts.DnsLookup = DNSchk->isChecked();
    facts.TimeOut = TimeOutEdt->Text();
    facts.WriteResult = WriteResultChk->isChecked();
    facts.ResultFileName = ResultFileEdt->text();
    facts.Ranges = RangeEntries();
    Status->Lines.Lines.append(LogText::HeaderBlock(Clock::Get().Now(), QLocale::system(), facts));
}

void TForm1::LoadLogFile()
{
    if (QFileInfo(LogFileName()).isFile()) Status->Lines.LoadFromFile(LogFileName());
}

void TForm1::SaveLogFile() { Status->Lines.SaveToFile(LogFileName()); }
