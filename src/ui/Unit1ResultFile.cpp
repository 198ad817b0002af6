// The result file: the answering addresses of the last sweep, written at its end.
#include "ui/Unit1.h"

#include "platform/Dialogs.h"
#include "platform/TStringList.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

namespace {

QStringList resultLines(const QListWidget &list)
{
    QStringList lines;
    lines.reserve(list.count());
    for (int i = 0; i < list.count(); ++i) lines.append(list.item(i)->text());
    return lines;
}

// Everything up to and including the last path delimiter; empty without one.
QString folderPart(const QString &fileName) { return fileName.left(fileName.lastIndexOf(u'/') + 1); }

} // namespace

void TForm1::WriteResultFile()
{
    const QString fileName = ResultFileEdt->text();
    TStringList result;
    result.Lines = resultLines(*ResultFile);
    // A folder of that name is not an existing file: the write then fails and says so.
    if (!QFileInfo(fileName).isFile() ||
        Dialogs::Get().AskYesNo(fileName + QStringLiteral(" exists. OverWrite File?"), Dialogs::MsgType::Information)) {
        result.SaveToFile(fileName);
        return;
    }
    SaveDialog1.Title = QStringLiteral("Save Result");
    SaveDialog1.InitialDir = folderPart(fileName);
    if (!SaveDialog1.Execute()) return; // the lines stay in the result list
    result.SaveToFile(SaveDialog1.FileName);
    ResultFileEdt->setText(SaveDialog1.FileName);
}
