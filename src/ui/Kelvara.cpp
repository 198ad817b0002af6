// Program entry: a command runs without a window; otherwise the style and title, the
// four windows, the message loop.
#include "cli/RunCommandLine.h"
#include "platform/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a long platform-plugin message when there is no display; say it in
// one line instead.
bool displayAvailable()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything of the window's: a command needs no display and loads no
    // platform plugin.
    if (argc > 1) return RunCommandLine(argc, argv);
    if (!displayAvailable()) {
        std::fputs("kelvara: no display available (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "start it from a desktop session.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    Application &application = Application::Get();
    // Closing the main window is a request to terminate that the termination
    // procedures may refuse; Qt must not end the loop on its own.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's mark on every window and dialog, and the desktop entry that docks
    // and task bars match the windows with.
    Q_INIT_RESOURCE(kelvara);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.kelvara.Kelvara.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelvara.Kelvara"));
    application.SetStyle(QStringLiteral("Windows11 Modern Light"));
    application.SetTitle(QStringLiteral("Kelvara"));

    // Created in this order, the first being the main window; each lives to the end.
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form1->show();
    const int exitCode = application.Run();

    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    return exitCode;
}
