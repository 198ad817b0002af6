#include "support/Isolation.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string escape(const std::string &s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescape(const std::string &s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

void writeAll(int fd, const std::string &text)
{
    const char *p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= std::size_t(n);
    }
}

bool writeFile(const std::string &path, const std::string &text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

std::string why(const char *what) { return std::string(what) + ": " + std::strerror(errno); }

void enterNamespaces(const Isolation::Child &child, const Isolation::Options &options)
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    int flags = CLONE_NEWNET | (options.mountNamespace ? CLONE_NEWNS : 0);
    if (::geteuid() != 0) flags |= CLONE_NEWUSER;
    if (::unshare(flags) != 0) {
        child.Skip(why("cannot create a private network namespace (unshare)") +
                   "; run as root or allow unprivileged user namespaces");
    }
    if (flags & CLONE_NEWUSER) {
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            child.Skip(why("cannot map the user into the new user namespace"));
        }
    }
    // Mounts made here must not propagate back to the machine.
    if (options.mountNamespace && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        child.Skip(why("cannot make the private mount namespace private"));
    }
    child.Setup("ip link set lo up");
}

[[noreturn]] void runChild(int fd, const std::function<void(Isolation::Child &)> &body,
                           const Isolation::Options &options)
{
    Isolation::Child child(fd);
    try {
        enterNamespaces(child, options);
        body(child);
    } catch (const std::exception &e) {
        child.Put("exception", e.what());
    } catch (...) {
        child.Put("exception", "unknown");
    }
    ::_exit(0);
}

std::string readUntilEof(int fd, pid_t pid, int seconds, std::string &failure)
{
    std::string data;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            failure = "the child ran out of time";
            return data;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) < 0 && errno != EINTR) return data;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return data;
        data.append(buffer, std::size_t(n));
    }
}

} // namespace

void Isolation::Child::Put(const std::string &key, const std::string &value) const
{
    writeAll(fd_, key + '\t' + escape(value) + '\n');
}

void Isolation::Child::Skip(const std::string &reason) const
{
    Put("skip", reason);
    ::_exit(0);
}

bool Isolation::Child::Sh(const std::string &command) const
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Isolation::Child::Setup(const std::string &command) const
{
    if (!Sh(command)) Skip("set-up step failed: " + command);
}

void Isolation::Child::WriteFile(const std::string &path, const std::string &text) const
{
    if (!writeFile(path, text)) Skip(why(("cannot write " + path).c_str()));
}

pid_t Isolation::Child::Spawn(const std::vector<std::string> &argv, const std::string &outputFile) const
{
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int out = ::open(outputFile.empty() ? "/dev/null" : outputFile.c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

pid_t Isolation::Child::SpawnNamespace() const
{
    int ready[2];
    if (::pipe(ready) != 0) Skip(why("pipe"));
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd_); // the parent test waits for every writer of the report to go
        ::close(ready[0]);
        const char ok = ::unshare(CLONE_NEWNET) == 0 ? '1' : '0';
        // The holder becomes nobody, so that the child may still end it after it
        // dropped to that user itself (a death signal needs the right to send it).
        // Changing credentials clears the death signal, so it is asked for after.
        // In a user namespace that maps only the one user this fails, and is not needed.
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0) (void)!::setuid(65534);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(0); // the child is gone already
        (void)!::write(ready[1], &ok, 1);
        ::close(ready[1]);
        ::alarm(120); // held only as long as a test can run
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = '0';
    (void)!::read(ready[0], &ok, 1);
    ::close(ready[0]);
    if (ok != '1') {
        Stop(pid, SIGKILL);
        Skip("cannot create a second network namespace");
    }
    return pid;
}

void Isolation::Child::Stop(pid_t pid, int signal)
{
    // A helper we may no longer signal (after dropping privileges) dies with us instead.
    if (pid <= 0 || ::kill(pid, signal) != 0) return;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

Isolation::Report Isolation::Run(const std::function<void(Child &)> &body, Options options)
{
    Report report;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        report.failure = why("pipe2");
        return report;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        report.failure = why("fork");
        return report;
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], body, options);
    }
    ::close(fds[1]);
    const std::string data = readUntilEof(fds[0], pid, options.timeLimitSeconds, report.failure);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (report.failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        report.failure = "the child ended abnormally (status " + std::to_string(status) + ")";
    }
    std::istringstream lines(data);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        report.values[line.substr(0, tab)] = unescape(line.substr(tab + 1));
    }
    if (report.Has("skip")) report.skipped = report["skip"];
    return report;
}
