#include "ui/FormBuilder.h"

#include <QLabel>

void FormBuilder::FitLabel(QLabel &label)
{
    const int needed = label.sizeHint().width();
    if (needed > label.width()) label.resize(needed, label.height());
}

QFont FormBuilder::Font(const QString &family, int pixelHeight)
{
    QFont font;
    // Narrow families first: the layout was drawn for Tahoma and Segoe UI.
    font.setFamilies({family, QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans Narrow"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelHeight);
    return font;
}

void FormBuilder::FixClientArea(QWidget &window, int width, int height) { window.setFixedSize(width, height); }

void FormBuilder::MainWindowFrame(QWidget &window)
{
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void FormBuilder::DialogFrame(QWidget &window)
{
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FormBuilder::TabOrder(std::initializer_list<QWidget *> chain)
{
    QWidget *previous = nullptr;
    for (QWidget *next : chain) {
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    }
}
