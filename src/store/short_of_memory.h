#pragma once

#include <QList>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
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

// Tasks handed to helper threads as they come, up to a number of threads
// started as the work asks for them. Qt's pool drops a task it cannot start
// a thread for, and a wait for it would never end; here a task no thread can
// take runs on the thread that hands it, and the wait for them all runs any
// still queued itself, so no wait depends on a thread being had. Memory
// running out in a task is noted (Memory_Watch) and raised by rethrow().
class Task_Crew {
public:
    // At most threads helpers; hand() waits while in_flight tasks are queued
    // or running, which bounds what the tasks hold.
    explicit Task_Crew(unsigned threads, std::size_t in_flight = std::size_t(-1))
        : most_(std::max(1U, threads)), in_flight_(std::max<std::size_t>(1, in_flight))
    {
    }
    Task_Crew(const Task_Crew &) = delete;
    Task_Crew &operator=(const Task_Crew &) = delete;
    ~Task_Crew() { finish(); }

    // Queues task, or runs it here where no thread is there to take it.
    // Memory running out in queueing it leaves it not handed, raised here.
    void hand(std::function<void()> task)
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return queue_.size() + busy_ < in_flight_; });
        queue_.push_back(std::move(task));
        if (idle_ == 0 && threads_.size() < most_) {
            try {
                threads_.reserve(most_);
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error &) {
            } catch (const std::bad_alloc &) {
            }
        }
        if (threads_.empty()) {
            run_one(lock);
            return;
        }
        more_.notify_one();
    }

    // Returns once every task handed has ended, running those still queued.
    void wait_all()
    {
        std::unique_lock lock(mutex_);
        while (!queue_.empty() || busy_ > 0) {
            if (!queue_.empty())
                run_one(lock);
            else
                done_.wait(lock);
        }
    }

    // wait_all, then the threads end; the crew starts new ones when handed
    // more.
    void finish()
    {
        wait_all();
        std::vector<std::thread> ending;
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
            ending.swap(threads_);
        }
        more_.notify_all();
        for (std::thread &t : ending)
            t.join();
        std::lock_guard lock(mutex_);
        ending_ = false;
        idle_ = 0;
    }

    bool short_of_memory() const { return watch_.short_of_memory(); }
    void rethrow() const { watch_.rethrow(); }

private:
    // Runs the first task queued, the lock let go meanwhile.
    void run_one(std::unique_lock<std::mutex> &lock)
    {
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        lock.unlock();
        watch_.run([&] {
            // What it holds goes here too: freeing never throws, and the
            // task's end is counted only once it is gone.
            const std::function<void()> ran = std::move(task);
            ran();
        });
        lock.lock();
        --busy_;
        done_.notify_all();
    }

    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            more_.wait(lock, [&] { return ending_ || !queue_.empty(); });
            --idle_;
            if (queue_.empty())
                return;
            run_one(lock);
        }
    }

    const unsigned most_;
    const std::size_t in_flight_;
    Memory_Watch watch_;
    std::mutex mutex_;
    std::condition_variable more_; // a task queued, or the threads to end
    std::condition_variable done_; // a task ended
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    std::size_t busy_ = 0;
    unsigned idle_ = 0;
    bool ending_ = false;
};

// Room in list for room elements at least, or std::bad_alloc. Qt 6.4's
// QList::reserve does not report an allocation that failed: it goes on to
// copy the elements into no block at all. An empty list's reserve has
// nothing to copy, so the new block is had that way and looked at, and the
// elements moved into it.
template <class T> void Reserve_Checked(QList<T> &list, qsizetype room)
{
    if (room <= list.capacity() && list.isDetached())
        return;
    QList<T> fresh;
    fresh.reserve(std::max(room, list.size()));
    if (fresh.capacity() < std::max(room, list.size()))
        throw std::bad_alloc();
    fresh.append(std::move(list));
    list.swap(fresh);
}

// Gives back the room list holds past its elements where a block of their
// size can be had (QList::squeeze has Qt 6.4's fault of reserve); where it
// cannot, the list stays as it is, whole.
template <class T> void Squeeze_Checked(QList<T> &list) noexcept
{
    static_assert(std::is_nothrow_move_constructible_v<T>, "moved into the new block, not copied");
    if (list.capacity() == list.size() || !list.isDetached())
        return;
    QList<T> fresh;
    fresh.reserve(list.size());
    if (fresh.capacity() < list.size())
        return;
    fresh.append(std::move(list)); // moves: no allocation, nothing thrown
    list.swap(fresh);
}
