#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <initializer_list>

class QLabel;

// The few things every window does while it lays out its controls: each control gets
// its name as objectName and its place in pixels within its parent.
class FormBuilder {
public:
    template <class T, class... Args>
    static T *Make(QWidget *parent, const char *name, int left, int top, int width, int height,
                   Args &&...args)
    {
        auto *control = new T(std::forward<Args>(args)..., parent);
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(left, top, width, height);
        return control;
    }

    // A label takes the width of its text; with a stand-in font the text may be wider
    // than the place it was drawn for, and is then not cut off.
    static void FitLabel(QLabel &label);

    // A font given by its character height in pixels, with stand-ins where the family
    // is not installed.
    static QFont Font(const QString &family, int pixelHeight);

    // A fixed client area and a frame with only the buttons asked for.
    static void FixClientArea(QWidget &window, int width, int height);
    static void MainWindowFrame(QWidget &window);
    static void DialogFrame(QWidget &window);

    // Tab order in the order given, across parents.
    static void TabOrder(std::initializer_list<QWidget *> chain);
};
