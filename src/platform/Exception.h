#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// Base of every error the program raises. Handlers that end early let it travel up
// to the application's general error report, which shows Message() in an error box.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString &Message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
