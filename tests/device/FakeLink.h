// Scripted serial link and recording clock for transaction tests: no port, no real waiting.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "device/Clock.h"
#include "device/Frame.h"
#include "device/SerialLink.h"

namespace durarodi::testing {

// What one attempt hears after its request: one entry per poll of bytesAvailable(). A non-empty
// entry arrives at that poll (on top of bytes not yet read); an empty entry is a poll that finds
// nothing new. Once the script is used up the line stays silent.
using PollScript = std::vector<std::vector<uint8_t>>;

// Splits a frame into pieces of the given sizes (the rest as a last piece).
inline PollScript inPieces(const std::vector<uint8_t>& bytes, std::vector<size_t> sizes) {
    PollScript script;
    size_t at = 0;
    for (size_t size : sizes) {
        script.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
        at += size;
    }
    if (at < bytes.size())
        script.emplace_back(bytes.begin() + at, bytes.end());
    return script;
}

// A serial link whose answers are scripted per attempt. Thread-safe, so two transactions on
// different threads can share one. Every call is logged as an event with the calling thread.
class FakeLink : public SerialLink {
public:
    struct Event {
        std::string what;  // "open", "write", "close"
        std::thread::id thread;
    };

    // Decides the answer to each written request. When not set, the scripts queued in
    // `attempts` are used in order (and silence once they run out).
    std::function<PollScript(const std::vector<uint8_t>& request)> responder;
    std::deque<PollScript> attempts;
    // Results of successive opens (true once the list is used up).
    std::deque<bool> openResults;
    // Bytes accepted by a write of `length` bytes; accepts all when not set.
    std::function<int(int length)> writeResult;
    // Called at every poll with the number of polls of the current attempt before it (0-based).
    std::function<void(int poll)> onPoll;

    bool open(int portNumber, int baudRate, char parity, int dataBits, int stopBits) override {
        std::lock_guard<std::mutex> guard(mutex_);
        log("open");
        lastPort = portNumber;
        lastBaud = baudRate;
        lastParity = parity;
        lastDataBits = dataBits;
        lastStopBits = stopBits;
        bool ok = true;
        if (!openResults.empty()) {
            ok = openResults.front();
            openResults.pop_front();
        }
        isOpen = ok;
        pending_.clear();
        script_.clear();
        pollIndex_ = 0;
        if (ok)
            ++opens;
        return ok;
    }

    int bytesAvailable() override {
        std::function<void(int)> hook;
        int index = 0;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (!isOpen)
                return 0;
            ++polls;
            hook = onPoll;
            index = pollIndex_++;
        }
        if (hook)
            hook(index);
        std::lock_guard<std::mutex> guard(mutex_);
        if (!script_.empty()) {
            const std::vector<uint8_t>& next = script_.front();
            pending_.insert(pending_.end(), next.begin(), next.end());
            script_.pop_front();
        }
        return static_cast<int>(pending_.size());
    }

    int read(int maxCount, uint8_t* destination) override {
        std::lock_guard<std::mutex> guard(mutex_);
        readLimits.push_back(maxCount);
        if (!isOpen || maxCount <= 0)
            return 0;
        const size_t count = std::min(static_cast<size_t>(maxCount), pending_.size());
        std::copy(pending_.begin(), pending_.begin() + static_cast<long>(count), destination);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(count));
        return static_cast<int>(count);
    }

    int write(const uint8_t* bytes, int length) override {
        std::function<PollScript(const std::vector<uint8_t>&)> answer;
        std::vector<uint8_t> request(bytes, bytes + length);
        int accepted = length;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            log("write");
            requests.push_back(request);
            if (writeResult)
                accepted = writeResult(length);
            if (accepted <= 0)
                return accepted;
            answer = responder;
            if (!answer) {
                if (!attempts.empty()) {
                    script_.assign(attempts.front().begin(), attempts.front().end());
                    attempts.pop_front();
                }
                return accepted;
            }
        }
        PollScript script = answer(request);
        std::lock_guard<std::mutex> guard(mutex_);
        script_.assign(script.begin(), script.end());
        return accepted;
    }

    void close() override {
        std::lock_guard<std::mutex> guard(mutex_);
        log("close");
        if (isOpen)
            ++closes;
        isOpen = false;
        pending_.clear();
        script_.clear();
    }

    std::vector<Event> events() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return events_;
    }

    // Observations, read by the test after the transaction has returned.
    std::vector<std::vector<uint8_t>> requests;
    std::vector<int> readLimits;
    int opens = 0;
    int closes = 0;
    int polls = 0;
    bool isOpen = false;
    int lastPort = -1;
    int lastBaud = 0;
    char lastParity = 0;
    int lastDataBits = 0;
    int lastStopBits = 0;

private:
    void log(const char* what) { events_.push_back({what, std::this_thread::get_id()}); }

    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::deque<std::vector<uint8_t>> script_;
    std::vector<uint8_t> pending_;
    int pollIndex_ = 0;
};

// Records every sleep instead of waiting; its time passes only by those sleeps.
// `realMicroseconds` > 0 makes each sleep also yield the thread for that long, so concurrent
// tests give the other thread a chance to run.
class FakeClock : public Clock {
public:
    void sleepMs(int milliseconds) override {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            sleeps_.push_back(milliseconds);
        }
        if (realMicroseconds > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(realMicroseconds));
    }

    std::vector<int> sleeps() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return sleeps_;
    }

    int total() const {
        int sum = 0;
        for (int s : sleeps())
            sum += s;
        return sum;
    }

    // Time stands still except for the waits: now() is the sum of the sleeps so far.
    TimePoint now() override { return TimePoint{} + std::chrono::milliseconds(total()); }

    int realMicroseconds = 0;

private:
    mutable std::mutex mutex_;
    std::vector<int> sleeps_;
};

// A response frame in one piece.
inline PollScript whole(const std::vector<uint8_t>& frame) {
    return PollScript{frame};
}

}  // namespace durarodi::testing
