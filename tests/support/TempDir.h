#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A fresh folder per test, removed afterwards, with small helpers for file bytes.
class TempDir {
public:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString folder() const { return dir_.path() + QLatin1Char('/'); }

    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write test file");
        f.write(bytes);
    }
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }

private:
    QTemporaryDir dir_;
};
