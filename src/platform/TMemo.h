#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A multi-line text control addressed by lines, as the sweep fills the reply lists.
// A memo that holds no line counts 0; one that holds a single empty line counts 1.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    // Appends a line (scrolling it into view) and returns its index.
    int Add(const QString &line);
    // Appends several lines in one edit (scrolling the last into view).
    void AddLines(const QStringList &lines);
    // Out-of-range indexes throw Exception "List index out of bounds (%d)".
    QString Line(int index) const;
    void SetLine(int index, const QString &line);
    int Count() const;
    void Clear();
    QStringList Lines() const;

private:
    void checkIndex(int index) const;

    // An empty document is either no line or one empty line; this tells them apart.
    bool oneEmptyLine_ = false;
};
