#pragma once

#include "platform/TStringList.h"

#include <QWidget>

// The hidden memo that holds the activity log. It is never shown, so its lines live in
// a plain list rather than a text document: a log of a million lines loads, grows and
// saves in the time the list itself takes.
class TStatusMemo : public QWidget {
    Q_OBJECT
public:
    explicit TStatusMemo(QWidget *parent = nullptr);

    TStringList Lines;

    void Clear();

    // Stays hidden whatever is asked of it, also when its window is shown.
    void setVisible(bool visible) override;
};
