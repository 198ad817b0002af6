// Start-up that meets a log file it may not read: the error is reported and the window
// still comes up in its idle state, ready to sweep.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/TStatusMemo.h"
#include "support/FakeDialogs.h"
#include "support/Isolation.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <grp.h>
#include <unistd.h>

namespace {

TEST(StartUp, UnreadableLogIsReportedAndStartUpGoesOn)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        char pattern[] = "/tmp/kelvara-startup-XXXXXX";
        if (!::mkdtemp(pattern)) child.Skip("cannot make a temporary folder");
        const QString folder = QString::fromLocal8Bit(pattern) + u'/';
        QFile log(folder + "KelvaraLog.txt");
        if (!log.open(QIODevice::WriteOnly)) child.Skip("cannot write the log file");
        log.write("earlier line\r\n");
        log.close();
        log.setPermissions({});
        QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        // Root reads any file; an ordinary user may not read this one.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            child.Skip("cannot become uid 65534 here (needs root)");

        FakeDialogs dialogs;
        Dialogs::Set(&dialogs);
        Application::Get().Reset();
        Application::Get().SetProgramFolder(folder);
        Form1 = new TForm1;
        child.Put("errors", dialogs.Errors().join(u'|').toStdString());
        child.Put("echo", std::to_string(Form1->EchoData().size()));
        child.Put("cancel", Form1->CancelBtn->isEnabled() ? "enabled" : "disabled");
        child.Put("log", std::to_string(Form1->Status->Lines.Lines.size()));
        delete Form1;
        Form1 = nullptr;
        Dialogs::Set(nullptr);
        std::remove((folder + "KelvaraLog.txt").toLocal8Bit().constData());
    });
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    ASSERT_EQ(r.failure, "");
    EXPECT_NE(r["errors"].find("KelvaraLog.txt"), std::string::npos) << r["errors"];
    EXPECT_EQ(r["echo"], "255");
    EXPECT_EQ(r["cancel"], "disabled");
    EXPECT_EQ(r["log"], "0");
}

} // namespace
