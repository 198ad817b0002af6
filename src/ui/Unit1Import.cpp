// The range import: a text file of ranges, one a line, added to the range list through
// the IP range dialog's fields and checks; wrong lines stop in the import error dialog.
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include "platform/Dialogs.h"
#include "platform/TStringList.h"
#include "records/ImportLine.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {
const QString kErrorOk = QStringLiteral("errorOk");
const QString kCancelImport = QStringLiteral("CancelImport");
} // namespace

void TForm1::ImportBtnClick()
{
    OpenDialog1.InitialDir = DefDir;
    if (!OpenDialog1.Execute()) return;
    TStringList file;
    file.LoadFromFile(OpenDialog1.FileName); // a failure leaves ImportFile as it was
    ImportFile = std::move(file.Lines);
    if (!ImportFile.isEmpty()) Import();
}

void TForm1::Import()
{
    Label4->hide();
    const bool overwrite = Dialogs::Get().AskYesNo(QStringLiteral("Overwrite current IP Range List?"),
                                                   Dialogs::MsgType::Confirmation);
    // The list changes only once every line has been read, so a cancel or an error on
    // any line leaves it as it was.
    QStringList imported;
    for (qsizetype i = 0; i < ImportFile.size(); ++i) {
        const QString result = Form2->Import(ImportFile[i], int(i + 1));
        if (result == kCancelImport) return;
        if (result != kErrorOk) imported.append(result);
    }
    if (overwrite) IpRangeLst->clear();
    IpRangeLst->addItems(imported);
    Label4->setText(OpenDialog1.FileName);
    Label4->show();
    fileImported_ = true;
    // The list may have gained its first entries or lost its selection.
    UpdBtn();
}

QString TForm2::Import(const QString &IPtoImport, int LinieNr)
{
    if (IPtoImport.contains(u'/')) SubnetEdt->setText(IPtoImport);
    ImportLine::Reading line = ImportLine::Split(IPtoImport);
    if (line.HasAddresses) {
        StartAdr->setText(line.Start);
        SlutAdr->setText(line.End);
    }
    ImportLine::Check(line);
    if (line.Valid) {
        StartAdr->setText(line.Start);
        SlutAdr->setText(line.End);
        return line.Entry();
    }
    Form3->Label1->setText(ImportLine::LineNumberText(LinieNr));
    Form3->Label2->setText(ImportLine::LineText(IPtoImport));
    return Form3->ShowModal() == 1 ? kErrorOk : kCancelImport;
}
