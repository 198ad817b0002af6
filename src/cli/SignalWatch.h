#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

// Turns SIGINT and SIGTERM into a Qt signal on the thread that owns the watch. The
// handler only writes the signal's number into a pipe (all a handler may safely do);
// a socket notifier on the pipe's other end reports it through the event loop. The
// first signal is caught; the handler then steps aside, so a second one ends the
// program the usual way. One watch at a time; the previous handlers come back when
// it is destroyed.
class SignalWatch : public QObject {
    Q_OBJECT
public:
    explicit SignalWatch(QObject *parent = nullptr);
    ~SignalWatch() override;
    SignalWatch(const SignalWatch &) = delete;
    SignalWatch &operator=(const SignalWatch &) = delete;

    // The pipe and the handlers are in place.
    bool Active() const { return notifier_ != nullptr; }

signals:
    void Caught(int signalNumber);

private:
    void readPipe();

    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};
