#include "platform/TMemo.h"

#include "platform/Exception.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    // Typing into an empty memo gives it a line, deleting the last character leaves
    // none: only Add("") makes the one empty line.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!document()->isEmpty()) oneEmptyLine_ = false;
    });
}

int TMemo::Count() const
{
    if (document()->isEmpty() && !oneEmptyLine_) return 0;
    return document()->blockCount();
}

int TMemo::Add(const QString &line)
{
    const int index = Count();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (index > 0) cursor.insertBlock();
    cursor.insertText(line);
    if (document()->isEmpty()) oneEmptyLine_ = true;
    setTextCursor(cursor);
    ensureCursorVisible();
    return index;
}

void TMemo::AddLines(const QStringList &lines)
{
    if (lines.isEmpty()) return;
    if (lines.size() == 1) {
        Add(lines.first());
        return;
    }
    const bool empty = Count() == 0;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!empty) cursor.insertBlock();
    // A line feed in the inserted text starts a new block.
    cursor.insertText(lines.join(u'\n'));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TMemo::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString TMemo::Line(int index) const
{
    checkIndex(index);
    return document()->findBlockByNumber(index).text();
}

void TMemo::SetLine(int index, const QString &line)
{
    checkIndex(index);
    QTextCursor cursor(document()->findBlockByNumber(index));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(line);
    if (document()->isEmpty()) oneEmptyLine_ = true;
}

void TMemo::Clear()
{
    clear();
    oneEmptyLine_ = false;
}

QStringList TMemo::Lines() const
{
    QStringList lines;
    const int count = Count();
    lines.reserve(count);
    for (QTextBlock block = document()->begin(); lines.size() < count; block = block.next())
        lines.append(block.text());
    return lines;
}
