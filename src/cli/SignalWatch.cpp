#include "cli/SignalWatch.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's ends; the handler reaches them only through these.
int g_readEnd = -1;
int g_writeEnd = -1;

void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    (void)!::write(g_writeEnd, &number, 1);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signalNumber, &standard, nullptr);
    errno = savedErrno;
}

} // namespace

SignalWatch::SignalWatch(QObject *parent) : QObject(parent)
{
    int fds[2];
    if (g_readEnd >= 0 || ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_readEnd = fds[0];
    g_writeEnd = fds[1];
    struct sigaction catcher {};
    catcher.sa_handler = onSignal;
    sigemptyset(&catcher.sa_mask);
    catcher.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &catcher, &previousInt_);
    ::sigaction(SIGTERM, &catcher, &previousTerm_);
    notifier_ = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readPipe(); });
}

SignalWatch::~SignalWatch()
{
    if (!notifier_) return;
    notifier_.reset();
    ::sigaction(SIGINT, &previousInt_, nullptr);
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
    ::close(g_readEnd);
    ::close(g_writeEnd);
    g_readEnd = g_writeEnd = -1;
}

void SignalWatch::readPipe()
{
    unsigned char number = 0;
    while (::read(g_readEnd, &number, 1) == 1) emit Caught(number);
}
