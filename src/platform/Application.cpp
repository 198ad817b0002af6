#include "platform/Application.h"

#include "platform/ProgramFolder.h"

#include "platform/Dialogs.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

const QString kLight = QStringLiteral("Windows11 Modern Light");
const QString kDark = QStringLiteral("Windows11 Modern Dark");

struct Colours {
    QColor window, text, base, alternateBase, button, highlight, highlightedText, disabledText,
        mid, link;
};

QPalette paletteOf(const Colours &c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternateBase);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, c.disabledText);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, c.highlightedText);
    p.setColor(QPalette::Link, c.link);
    p.setColor(QPalette::Light, c.button.lighter(130));
    p.setColor(QPalette::Midlight, c.button.lighter(115));
    p.setColor(QPalette::Mid, c.mid);
    p.setColor(QPalette::Dark, c.mid.darker(130));
    p.setColor(QPalette::Shadow, Qt::black);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, c.window);
    return p;
}

// The window background is the colour of button faces, as both styles draw it.
QPalette lightPalette()
{
    return paletteOf({QColor(0xf3, 0xf3, 0xf3), QColor(0x1a, 0x1a, 0x1a), Qt::white,
                      QColor(0xf7, 0xf7, 0xf7), QColor(0xfb, 0xfb, 0xfb), QColor(0x00, 0x67, 0xc0),
                      Qt::white, QColor(0xa0, 0xa0, 0xa0), QColor(0xc8, 0xc8, 0xc8),
                      QColor(0x00, 0x5a, 0x9e)});
}

QPalette darkPalette()
{
    return paletteOf({QColor(0x20, 0x20, 0x20), QColor(0xf0, 0xf0, 0xf0), QColor(0x2b, 0x2b, 0x2b),
                      QColor(0x32, 0x32, 0x32), QColor(0x37, 0x37, 0x37), QColor(0x4c, 0xc2, 0xff),
                      Qt::black, QColor(0x78, 0x78, 0x78), QColor(0x50, 0x50, 0x50),
                      QColor(0x99, 0xeb, 0xff)});
}

// Style names compare without regard to case; the registered spelling comes back.
QString registeredStyle(const QString &name)
{
    for (const QString &known : {kLight, kDark})
        if (known.compare(name, Qt::CaseInsensitive) == 0) return known;
    return {};
}

bool reportUnknownStyle(const QString &name)
{
    Dialogs::Get().ShowError(QStringLiteral("Style '%1' not found").arg(name));
    return false;
}

} // namespace

Application &Application::Get()
{
    static Application application;
    return application;
}

void Application::SetTitle(const QString &title)
{
    title_ = title;
    // The application name, not the display name: Qt would append a display name to
    // every window caption.
    QCoreApplication::setApplicationName(title);
}

QString Application::ProgramFolder() const
{
    if (!programFolder_.isEmpty()) return programFolder_;
    return ProgramFolder::Default();
}

void Application::SetProgramFolder(const QString &folder)
{
    programFolder_ = folder;
    if (!programFolder_.isEmpty() && !programFolder_.endsWith(QLatin1Char('/')))
        programFolder_ += QLatin1Char('/');
}

QStyle *Application::fusionStyle()
{
    if (!fusion_) {
        fusion_ = QStyleFactory::create(QStringLiteral("Fusion"));
        fusion_->setParent(qApp);
    }
    return fusion_;
}

bool Application::SetStyle(const QString &name)
{
    const QString style = registeredStyle(name);
    if (style.isEmpty()) return reportUnknownStyle(name);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(style == kDark ? darkPalette() : lightPalette());
    styleName_ = style;
    return true;
}

bool Application::ApplyStyle(QWidget &window, const QString &name)
{
    const QString style = registeredStyle(name);
    if (style.isEmpty()) return reportUnknownStyle(name);
    // A widget's own style does not pass to its children, so every control gets it.
    window.setStyle(fusionStyle());
    for (QWidget *child : window.findChildren<QWidget *>()) child->setStyle(fusionStyle());
    window.setPalette(style == kDark ? darkPalette() : lightPalette());
    return true;
}

void Application::ProcessMessages() { QCoreApplication::processEvents(); }

void Application::SetScreenCursor(int cursor)
{
    cursor_ = cursor;
    if (cursor == crHourGlass || cursor == crAppStart) {
        const Qt::CursorShape shape = cursor == crHourGlass ? Qt::WaitCursor : Qt::BusyCursor;
        if (cursorOverridden_) {
            QGuiApplication::changeOverrideCursor(shape);
        } else {
            QGuiApplication::setOverrideCursor(shape);
            cursorOverridden_ = true;
        }
    } else if (cursorOverridden_) {
        QGuiApplication::restoreOverrideCursor();
        cursorOverridden_ = false;
    }
}

int Application::Run()
{
    if (terminated_) return 0;
    QEventLoop loop;
    mainLoop_ = &loop;
    const int code = loop.exec();
    mainLoop_ = nullptr;
    return code;
}

void Application::AddTerminateProc(std::function<bool()> proc) { terminateProcs_.push_back(std::move(proc)); }

bool Application::Terminate()
{
    // Walk a copy: a procedure that registers another must not pull the list away
    // from under the call in progress.
    const auto procs = terminateProcs_;
    for (const auto &proc : procs)
        if (!proc()) return false;
    terminated_ = true;
    // Only the main loop ends. QCoreApplication::exit would also end every modal loop
    // that is open and make every later one return at once, so that a handler still
    // running (a sweep, say) could ask no more questions on its way out.
    if (mainLoop_) mainLoop_->exit(0);
    return true;
}

void Application::HandleException(const std::exception &e)
{
    const auto *own = dynamic_cast<const Exception *>(&e);
    Dialogs::Get().ShowError(own ? own->Message() : QString::fromUtf8(e.what()));
}

void Application::Reset()
{
    SetScreenCursor(crDefault);
    title_.clear();
    programFolder_.clear();
    styleName_.clear();
    terminated_ = false;
    terminateProcs_.clear();
}
