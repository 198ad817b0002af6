// The settings file "Kelvara.ini": read into the main window's controls at start-up,
// written from them at shutdown.
#include "ui/Unit1.h"

#include "records/Settings.h"
#include "platform/TMaskEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

void TForm1::ReadIniFile()
{
    const std::optional<Settings> stored = Settings::Read(DefDir);
    if (!stored) return; // the controls keep the values the window was created with
    DNSchk->setChecked(stored->ReverseDNS);
    FastSweepChk->setChecked(stored->FastSweep);
    ProbeRate = stored->ProbeRate;
    Retries = stored->Retries;
    History = stored->History;
    HistoryDays = stored->HistoryDays;
    UpdateFastSweepHint();
    WriteResultChk->setChecked(stored->WriteResult);
    ResultFileEdt->setText(stored->ResFile);
    WriteLogChk->setChecked(stored->WriteLog);
    TimeOutEdt->SetText(stored->PingTimeOut);
    IpRangeLst->clear();
    IpRangeLst->addItems(stored->IpRanges);
    Label4->setText(stored->ImportFile);
    if (stored->ImportFile != QStringLiteral("no")) {
        fileImported_ = true;
        Label4->show();
    } else {
        Label4->hide();
    }
}

void TForm1::WriteIniFile()
{
    Settings settings;
    settings.ReverseDNS = DNSchk->isChecked();
    settings.WriteResult = WriteResultChk->isChecked();
    settings.WriteLog = WriteLogChk->isChecked();
    settings.PingTimeOut = TimeOutEdt->Text();
    settings.ResFile = ResultFileEdt->text();
    for (int i = 0; i < IpRangeLst->count(); ++i) settings.IpRanges.append(IpRangeLst->item(i)->text());
    settings.ImportFile = Label4->text();
    settings.FastSweep = FastSweepChk->isChecked();
    settings.ProbeRate = ProbeRate;
    settings.Retries = Retries;
    settings.History = History;
    settings.HistoryDays = HistoryDays;
    settings.Write(DefDir);
}
