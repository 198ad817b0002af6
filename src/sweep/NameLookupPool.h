#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A bounded set of threads that run blocking jobs (reverse lookups) in the order they
// were handed in, so that a slow resolver never holds up the thread that submits them.
// The threads start with the first job; Finish runs every job handed in, then joins.
class NameLookupPool {
public:
    explicit NameLookupPool(std::size_t threads);
    ~NameLookupPool();
    NameLookupPool(const NameLookupPool &) = delete;
    NameLookupPool &operator=(const NameLookupPool &) = delete;

    void Submit(std::function<void()> job);
    // Waits until every job handed in has run, then ends the threads.
    void Finish();

private:
    void Serve();

    std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool finishing_ = false;
};
