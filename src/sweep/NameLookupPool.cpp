#include "sweep/NameLookupPool.h"

#include <algorithm>

NameLookupPool::NameLookupPool(std::size_t threads) : limit_(std::max<std::size_t>(threads, 1)) {}

NameLookupPool::~NameLookupPool() { Finish(); }

void NameLookupPool::Submit(std::function<void()> job)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // A new thread only when every running one is busy, up to the limit.
        if (idle_ == 0 && threads_.size() < limit_) threads_.emplace_back([this] { Serve(); });
    }
    wake_.notify_one();
}

void NameLookupPool::Finish()
{
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    wake_.notify_all();
    for (std::thread &t : threads_) {
        if (t.joinable()) t.join();
    }
    const std::lock_guard lock(mutex_);
    threads_.clear();
    finishing_ = false;
}

void NameLookupPool::Serve()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return !jobs_.empty() || finishing_; });
        --idle_;
        if (jobs_.empty()) return; // finishing, and nothing is left to run
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}
