#pragma once

#include "platform/Exception.h"

// A file that could not be created, written or read; the message names the file and
// the system's reason.
class EFileError : public Exception {
public:
    EFileError(QString message, QString fileName)
        : Exception(std::move(message)), fileName_(std::move(fileName)) {}
    const QString &FileName() const noexcept { return fileName_; }

private:
    QString fileName_;
};
