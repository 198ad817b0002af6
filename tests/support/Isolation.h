#pragma once

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs a piece of a test in a forked child inside a private network namespace (and,
// when asked, a private mount namespace), so that whatever it sends or mounts never
// leaves it. As root the child unshares directly; otherwise it also enters a new user
// namespace, which a forked child, being single-threaded, may do. What the child
// finds it reports back as key/value pairs; the test asserts on them in the parent.
class Isolation {
public:
    struct Options {
        bool mountNamespace = false;
        int timeLimitSeconds = 60;
    };

    // The child's side: report values, run set-up commands, start helpers.
    class Child {
    public:
        explicit Child(int fd) : fd_(fd) {}
        void Put(const std::string &key, const std::string &value) const;
        // Ends the child: the test is reported as skipped, with the reason.
        [[noreturn]] void Skip(const std::string &reason) const;
        // Runs a shell command quietly; false when it fails.
        bool Sh(const std::string &command) const;
        // Runs a set-up command; when it fails the test is skipped, naming it.
        void Setup(const std::string &command) const;
        // Writes a file (a sysctl under /proc/sys, say); skips the test when it cannot.
        void WriteFile(const std::string &path, const std::string &text) const;
        // Forks a helper that runs `argv` with output to `outputFile` (or /dev/null)
        // and dies with the child. Returns its pid.
        pid_t Spawn(const std::vector<std::string> &argv, const std::string &outputFile = {}) const;
        // Forks a helper that only holds a network namespace of its own until
        // killed; returns its pid, for "ip link ... netns PID" and nsenter.
        pid_t SpawnNamespace() const;
        // Ends a helper by its pid with the signal and reaps it. A helper that we may
        // no longer signal is left to die with the child.
        static void Stop(pid_t pid, int signal);

    private:
        int fd_;
    };

    struct Report {
        std::map<std::string, std::string> values;
        std::string skipped; // the reason, when the child skipped
        std::string failure; // when the child died or ran out of time
        bool Has(const std::string &key) const { return values.count(key) != 0; }
        std::string operator[](const std::string &key) const
        {
            const auto it = values.find(key);
            return it == values.end() ? std::string("<none>") : it->second;
        }
    };

    static Report Run(const std::function<void(Child &)> &body, Options options);
    static Report Run(const std::function<void(Child &)> &body) { return Run(body, Options{}); }
};
