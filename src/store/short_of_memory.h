#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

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

// Runs part(0) to part(parts - 1), the first on this thread and each other
// on a thread of its own, or on this thread too where none can be started,
// and returns once all have ended; memory running out in any of them is
// raised here then. No parts, nothing runs.
template <class Part> void Run_Parts(std::size_t parts, Part part)
{
    if (parts == 0)
        return;
    Memory_Watch watch;
    const auto run = [&](std::size_t i) { watch.run([&] { part(i); }); };
    {
        std::vector<std::size_t> here{0};
        std::vector<std::jthread> helpers;
        helpers.reserve(parts);
        for (std::size_t i = 1; i < parts; ++i) {
            try {
                helpers.emplace_back(run, i);
            } catch (const std::system_error &) {
                here.push_back(i);
            }
        }
        for (const std::size_t i : here)
            run(i);
    }
    watch.rethrow();
}
