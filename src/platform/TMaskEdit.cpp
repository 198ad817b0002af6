#include "platform/TMaskEdit.h"

#include <QRegularExpressionValidator>

namespace {

bool fitsMask(QChar c) { return c == u' ' || (c >= u'0' && c <= u'9'); }

} // namespace

TMaskEdit::TMaskEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(MaxChars);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 ]{0,%1}").arg(MaxChars)), this));
}

QString TMaskEdit::Text() const
{
    const QString entered = text();
    qsizetype first = 0;
    while (first < entered.size() && entered[first] == u' ') ++first;
    return entered.mid(first);
}

void TMaskEdit::SetText(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        if (!fitsMask(c)) continue;
        kept.append(c);
        if (kept.size() == MaxChars) break;
    }
    setText(kept);
}
