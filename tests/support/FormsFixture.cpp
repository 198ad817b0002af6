#include "support/FormsFixture.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/LocalAddresses.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <QApplication>
#include <QListWidget>
#include <QWidget>

void FormsFixture::SetUp()
{
    Dialogs::Set(&dialogs);
    LocalAddresses::Set(&localAddresses);
    Application &app = Application::Get();
    app.Reset();
    app.SetProgramFolder(dir.folder());
    // As the program starts: the light style and the title before the windows.
    app.SetStyle(QStringLiteral("Windows11 Modern Light"));
    app.SetTitle(QStringLiteral("Kelvara"));
    BeforeForms();
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
}

void FormsFixture::TearDown()
{
    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    QApplication::processEvents();

    EXPECT_EQ(dialogs.UnusedAnswers(), 0) << "scripted answers that no dialog asked for";
    QStringList leftOver;
    for (QWidget *w : QApplication::topLevelWidgets())
        leftOver.append(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName());
    EXPECT_TRUE(leftOver.isEmpty()) << "top-level windows left over: " << leftOver.join(u", ").toStdString();

    Application::Get().Reset();
    LocalAddresses::Set(nullptr);
    Dialogs::Set(nullptr);
}

QStringList FormsFixture::RangeLines()
{
    QStringList lines;
    for (int i = 0; i < Form1->IpRangeLst->count(); ++i) lines.append(Form1->IpRangeLst->item(i)->text());
    return lines;
}

void FormsFixture::PutRanges(const QStringList &entries) { Form1->IpRangeLst->addItems(entries); }
