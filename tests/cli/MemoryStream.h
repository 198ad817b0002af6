#pragma once

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

// A FILE* that writes into memory, for what the command line prints.
class MemoryStream {
public:
    MemoryStream()
    {
        file_ = ::open_memstream(&data_, &size_);
        if (!file_) throw std::runtime_error("open_memstream failed");
    }
    ~MemoryStream()
    {
        std::fclose(file_);
        std::free(data_);
    }
    MemoryStream(const MemoryStream &) = delete;
    MemoryStream &operator=(const MemoryStream &) = delete;

    std::FILE *File() const { return file_; }
    QByteArray Bytes()
    {
        std::fflush(file_);
        return QByteArray(data_, qsizetype(size_));
    }
    QString Text() { return QString::fromUtf8(Bytes()); }

private:
    char *data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE *file_ = nullptr;
};

// A FILE* over a fixed text, for standard input.
class InputStream {
public:
    explicit InputStream(const QByteArray &bytes) : bytes_(bytes)
    {
        file_ = bytes_.isEmpty() ? std::fopen("/dev/null", "r")
                                 : ::fmemopen(bytes_.data(), std::size_t(bytes_.size()), "r");
        if (!file_) throw std::runtime_error("fmemopen failed");
    }
    ~InputStream() { std::fclose(file_); }
    InputStream(const InputStream &) = delete;
    InputStream &operator=(const InputStream &) = delete;
    std::FILE *File() const { return file_; }

private:
    QByteArray bytes_;
    std::FILE *file_ = nullptr;
};
