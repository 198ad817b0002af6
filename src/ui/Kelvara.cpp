// Program entry. For now it shows the empty main window; the windows arrive next.
#include <QApplication>
#include <QWidget>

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
    if (!displayAvailable()) {
        std::fputs("kelvara: no display available (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "start it from a desktop session.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kelvara"));
    window.setFixedSize(1039, 762);
    window.show();
    return QApplication::exec();
}
