#include "cli/ProgressLine.h"

#include <QByteArray>

namespace {
// Back to the start of the line, and erase from the cursor to its end.
constexpr const char *kEraseLine = "\r\033[K";
} // namespace

QString ProgressLine::Text(const SweepProgress &progress)
{
    QString text = QStringLiteral("%1/%2 done, %3 answered").arg(progress.Done).arg(progress.Total).arg(progress.Answered);
    if (progress.ElapsedMs > 0 && progress.Done > 0) {
        // Whole numbers, but a slow (paced) sweep keeps a decimal rather than showing 0.
        const double rate = double(progress.Done) * 1000.0 / double(progress.ElapsedMs);
        text += QStringLiteral(", %1/s").arg(rate, 0, 'f', rate < 10 ? 1 : 0);
    }
    if (progress.LeftMs >= 0 && progress.Done < progress.Total)
        text += QStringLiteral(", about %1 left").arg(SweepProgress::Duration(std::uint64_t(progress.LeftMs)));
    return text;
}

void ProgressLine::Show(const SweepProgress &progress, std::uint64_t nowMs)
{
    if (!terminal_) return;
    if (drawnOnce_ && nowMs - drawnAt_ < kRedrawMs) return;
    drawnOnce_ = true;
    drawnAt_ = nowMs;
    const QByteArray line = kEraseLine + Text(progress).toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), terminal_);
    std::fflush(terminal_);
    shown_ = true;
}

void ProgressLine::Clear()
{
    if (!terminal_ || !shown_) return;
    std::fputs(kEraseLine, terminal_);
    std::fflush(terminal_);
    shown_ = false;
}
