#pragma once

#include <QLineEdit>

// The time-out field with the edit mask "!99999;0; ": up to five optional digits, a
// blank standing for an unfilled position, no literals. Typing and pasting accept
// digits and blanks only, five characters at most.
class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int MaxChars = 5;

    explicit TMaskEdit(QWidget *parent = nullptr);

    // What was entered, without the blanks before the first digit; blanks between
    // and after digits stay.
    QString Text() const;
    // Takes any stored text: the characters the mask refuses are dropped, the digits
    // and blanks keep their order, and the first five of them stay.
    void SetText(const QString &text);
};
