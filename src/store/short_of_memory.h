#pragma once

#include <atomic>
#include <new>

// Work handed to other threads that can run out of memory: an exception
// leaving a pool's task or a thread's function would end the program, so
// each task runs through a watch, which notes the shortage, and the thread
// that waits for the tasks raises it again once they are all done.
class Memory_Watch {
public:
    template <class Work> void run(Work &&work) noexcept
    {
        try {
            work();
        } catch (const std::bad_alloc &) {
            short_.store(true, std::memory_order_relaxed);
        }
    }
    bool short_of_memory() const { return short_.load(std::memory_order_relaxed); }
    // Raises the shortage a task met, on the thread that waited for them.
    void rethrow() const
    {
        if (short_of_memory())
            throw std::bad_alloc();
    }

private:
    std::atomic<bool> short_{false};
};
