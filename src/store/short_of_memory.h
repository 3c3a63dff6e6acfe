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

// Runs work; false where memory ran out in it.
template <class Work> bool Ran_Whole(Work &&work) noexcept
{
    try {
        work();
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Work handed to other threads that can run out of memory: an exception
// leaving a pool's task or a thread's function would end the program, so
// each task runs through a watch, which notes the shortage, and the thread
// that waits for the tasks raises it again once they are all done.
class Memory_Watch {
public:
    template <class Work> void run(Work &&work) noexcept
    {
        if (!Ran_Whole(std::forward<Work>(work)))
            note();
    }
    void note() { short_.store(true, std::memory_order_relaxed); }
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
// and returns once all have ended. Each thread takes room of its own (its
// stack, an arena of the allocator's): a part that ran out of memory beside
// others is done again here once they have all ended and given back what
// they held, so a part must start from nothing of its own output; memory
// running out then, or where no other thread ran, is raised here. No parts,
// nothing runs.
template <class Part> void Run_Parts(std::size_t parts, Part part)
{
    if (parts == 0)
        return;
    std::vector<char> again(parts, 0); // ran out of memory beside others
    bool beside = false;
    {
        const auto run = [&](std::size_t i) {
            if (!Ran_Whole([&] { part(i); }))
                again[i] = 1;
        };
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
        beside = !helpers.empty();
        for (const std::size_t i : here)
            run(i);
    }
    for (std::size_t i = 0; i < parts; ++i) {
        if (!again[i])
            continue;
        if (!beside)
            throw std::bad_alloc();
        part(i);
    }
}

// Tasks handed to helper threads as they come, up to a number of threads
// started as the work asks for them. Qt's pool drops a task it cannot start
// a thread for, and a wait for it would never end; here a task no thread can
// take runs on the thread that hands it, and the wait for them all runs any
// still queued itself, so no wait depends on a thread being had. Each helper
// takes room of its own (its stack, an arena of the allocator's), so a task
// that runs out of memory beside helpers is kept: once every task has ended
// the helpers end too, giving back what they held, and it is done again on
// the waiting thread, alone, as is all work handed after it; a task must
// therefore start from nothing of its own output. Memory running out where
// no helper runs is noted (Memory_Watch) and raised by rethrow().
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
    // Tasks kept to be done again are done first: they hold what they
    // were handed.
    void hand(std::function<void()> task)
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return !again_.empty() || queue_.size() + busy_ < in_flight_; });
        if (!again_.empty()) {
            lock.unlock();
            wait_all();
            lock.lock();
        }
        queue_.push_back(std::move(task));
        if (!alone_ && idle_ == 0 && threads_.size() < most_) {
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

    // Returns once every task handed has ended, running those still queued,
    // and those that ran out of memory beside helpers done again here.
    void wait_all()
    {
        std::unique_lock lock(mutex_);
        while (!queue_.empty() || busy_ > 0) {
            if (!queue_.empty())
                run_one(lock);
            else
                done_.wait(lock);
        }
        if (again_.empty())
            return;
        alone_ = true;
        end_threads(lock);
        while (!again_.empty()) {
            std::function<void()> task = std::move(again_.front());
            again_.pop_front();
            lock.unlock();
            watch_.run([&] {
                const std::function<void()> ran = std::move(task);
                ran();
            });
            lock.lock();
        }
    }

    // wait_all, then the threads end; the crew starts new ones when handed
    // more.
    void finish()
    {
        wait_all();
        std::unique_lock lock(mutex_);
        end_threads(lock);
        alone_ = false;
    }

    bool short_of_memory() const { return watch_.short_of_memory(); }
    void rethrow() const { watch_.rethrow(); }

private:
    // The helpers, idle, end; lock is let go while they do.
    void end_threads(std::unique_lock<std::mutex> &lock)
    {
        std::vector<std::thread> ending;
        ending_ = true;
        ending.swap(threads_);
        lock.unlock();
        more_.notify_all();
        for (std::thread &t : ending)
            t.join();
        lock.lock();
        ending_ = false;
        idle_ = 0;
    }

    // Runs the first task queued, the lock let go meanwhile.
    void run_one(std::unique_lock<std::mutex> &lock)
    {
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        const bool beside = !threads_.empty();
        lock.unlock();
        const bool whole = Ran_Whole(task);
        // What it holds goes here too: freeing never throws, and the task's
        // end is counted only once it is gone or kept.
        if (whole || !beside) {
            if (!whole)
                watch_.note();
            task = nullptr;
        }
        lock.lock();
        if (task) {
            try {
                again_.push_back(std::move(task));
            } catch (const std::bad_alloc &) {
                watch_.note();
                task = nullptr;
            }
        }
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
    std::deque<std::function<void()>> again_; // ran out of memory beside helpers
    std::vector<std::thread> threads_;
    std::size_t busy_ = 0;
    unsigned idle_ = 0;
    bool ending_ = false;
    bool alone_ = false; // a task ran out of memory beside helpers: none started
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

// A list of size copies of value, or std::bad_alloc: Qt 6.4's QList(size,
// value) has the fault of reserve, so the room is had through
// Reserve_Checked and filled in place.
template <class T> QList<T> Filled_List_Checked(qsizetype size, const T &value)
{
    QList<T> list;
    Reserve_Checked(list, size);
    list.resize(size, value);
    return list;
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
