// The device session: the one owner of the serial link, running device jobs one at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "device/Clock.h"
#include "device/DeviceParameterBlock.h"
#include "device/SerialLink.h"
#include "device/TraceLink.h"
#include "device/TraceLog.h"
#include "device/Transaction.h"
#include "session/GateLink.h"
#include "session/JobContext.h"

namespace durarodi {

// Owns, for the whole run, the chain serial link -> protocol trace (when asked for) -> gate ->
// transactor, and a thread of its own that runs the submitted jobs in order, one at a time, so
// no two jobs ever share the line. A job is a function of a JobContext; its result is handed to
// a callback as a value, on the session's thread (a Qt adapter re-posts it to the UI thread).
//
// Cancel: cancel(id) marks that job cancelled. If it runs, the transaction in flight is aborted
// (the transfer flag is cleared, which wakes its wait) and every later transaction of the job
// ends at once without sending; a job still queued runs cancelled, so it sends nothing and its
// callback still comes, exactly once. The fast link is a line setting: the line source decides.
class DeviceSession {
public:
    using JobId = uint64_t;
    using Work = std::function<void(JobContext&)>;

    // `link` must outlive the session; `trace`, when given, too: every frame and every
    // transaction's outcome is written to it. `lines` is read afresh by every transaction.
    DeviceSession(SerialLink& link, Clock& clock, Transactor::LineSource lines,
                  TraceLog* trace = nullptr);
    // Over the process's port object, the real clock and the program settings' line settings.
    explicit DeviceSession(TraceLog* trace = nullptr);
    // Cancels the running and the queued jobs, lets them end (each callback still runs), and
    // joins the thread.
    ~DeviceSession();

    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Queues a job; it runs after every job queued before it.
    JobId post(Work work);

    // Queues `work` and hands its result to `done` on the session's thread.
    template <typename R, typename W, typename D>
    JobId submit(W work, D done) {
        return post([work = std::move(work), done = std::move(done)](JobContext& context) mutable {
            done(static_cast<R>(work(context)));
        });
    }

    // Queues `work` and waits for its result. Not from the session's own thread.
    template <typename R, typename W>
    R run(W work) {
        auto promise = std::make_shared<std::promise<R>>();
        std::future<R> result = promise->get_future();
        post([work = std::move(work), promise](JobContext& context) mutable {
            promise->set_value(static_cast<R>(work(context)));
        });
        return result.get();
    }

    // Cancels job `id` if it is running or queued; a finished or unknown id changes nothing.
    // Safe from any thread, never waits.
    void cancel(JobId id);
    // Cancels the running job and every queued one.
    void cancelAll();

    // True while no job runs and none is queued.
    bool idle() const;
    // The id of the running job, 0 when none runs.
    JobId runningJob() const;

    // The session's copy of the connected logger's parameter block (the connect job keeps it).
    // It is the only copy: windows and the command line read it here, any thread.
    DeviceParameterBlock deviceParams() const;
    void setDeviceParams(const DeviceParameterBlock& block);
    // Changes some fields of the copy in one step (a reading's record count), so a change made
    // meanwhile by another thread is not undone. `change` must not call into the session.
    void updateDeviceParams(const std::function<void(DeviceParameterBlock&)>& change);

    // The link the session was given (before trace and gate).
    SerialLink& link() { return link_; }

private:
    friend class JobContext;

    struct Job {
        JobId id = 0;
        Work work;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    void threadMain();
    void runJob(Job& job);
    LineSettings lineSettings() const;

    SerialLink& link_;
    std::unique_ptr<TraceLink> traceLink_;
    GateLink gate_;
    Transactor::LineSource lines_;
    Transactor transactor_;
    std::atomic<int> portOverride_{0};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    Job running_;  // id 0 while none runs
    JobId nextId_ = 1;
    bool stopping_ = false;
    DeviceParameterBlock deviceParams_{};

    std::thread thread_;  // last: started once everything above exists
};

}  // namespace durarodi
