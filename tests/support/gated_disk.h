#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "storage/atomic_file.h"

namespace zazirev::test {

// A slow disk for the save writer: its writes wait while the gate is held. The window thread's
// own writes (write-back, temporary file, "Save as...") pass at once.
class GatedDisk : public FileOps {
public:
    ssize_t write(int fd, const void* data, size_t size) override {
        if (std::this_thread::get_id() != windowThread_) {
            std::unique_lock lock(mutex_);
            ++entered_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !held_; });
        }
        return FileOps::write(fd, data, size);
    }
    int rename(const char* from, const char* to) override {
        if (std::this_thread::get_id() != windowThread_) ++renames;
        return FileOps::rename(from, to);
    }
    void hold() {
        const std::lock_guard lock(mutex_);
        held_ = true;
        entered_ = 0;
    }
    void release() {
        {
            const std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    // Waits until the writer is stopped at the gate.
    bool waitUntilHeldBack() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return entered_ > 0; });
    }
    std::atomic<int> renames = 0;  // by the writer

private:
    const std::thread::id windowThread_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int entered_ = 0;
};

}  // namespace zazirev::test
