// The device session's thread, queue and cancel.
#include "session/DeviceSession.h"

#include <utility>

#include "device/PortObject.h"
#include "platform/WorkerSignals.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

// With a trace the TraceLink is created here and kept in the session's traceLink_. That member is
// declared before gate_, so it already exists when gate_'s initializer assigns it and is not reset
// afterwards. The chain becomes link, then trace, then gate.
SerialLink& traced(SerialLink& link, TraceLog* trace, std::unique_ptr<TraceLink>& holder) {
    if (trace == nullptr)
        return link;
    holder = std::make_unique<TraceLink>(link, *trace);
    return *holder;
}

}  // namespace

DeviceParameterBlock JobContext::deviceParams() const {
    return session_.deviceParams();
}

void JobContext::setDeviceParams(const DeviceParameterBlock& block) {
    session_.setDeviceParams(block);
}

void JobContext::updateDeviceParams(const std::function<void(DeviceParameterBlock&)>& change) {
    session_.updateDeviceParams(change);
}

// Read again by lineSettings() for every transaction, so the change applies from the job's next
// transaction on.
void JobContext::usePort(int port) {
    session_.portOverride_.store(port);
}

DeviceSession::DeviceSession(SerialLink& link, Clock& clock, Transactor::LineSource lines,
                             TraceLog* trace)
    : link_(link),
      gate_(traced(link, trace, traceLink_)),
      lines_(std::move(lines)),
      transactor_(gate_, clock, [this] { return lineSettings(); }) {
    if (trace != nullptr)
        transactor_.setOutcomeHook(
            [trace](uint8_t command, int result) { trace->outcome(command, result); });
    // The session's thread never takes a stop signal: the command line waits for those.
    const StopSignalsBlocked blocked;
    // Started last in the body, once every member it uses has been built.
    thread_ = std::thread(&DeviceSession::threadMain, this);
}

DeviceSession::DeviceSession(TraceLog* trace)
    : DeviceSession(
          portObject(), steadyClock(), [] { return settings().lineSettings(); }, trace) {}

// stopping_ is set first, so a job posted from now on is queued already cancelled. cancelAll then
// marks the queue and aborts the running job. join waits until threadMain has run every queued
// job, cancelled, and its callback.
DeviceSession::~DeviceSession() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    cancelAll();
    wake_.notify_all();
    thread_.join();
}

// When no line source is given, default settings are used; the override replaces only the port
// number.
LineSettings DeviceSession::lineSettings() const {
    LineSettings line = lines_ ? lines_() : LineSettings{};
    const int port = portOverride_.load();
    if (port != 0)
        line.portNumber = port;
    return line;
}

// Ids start at 1 and only grow, so 0 is never a job's id and can stand for "none running".
DeviceSession::JobId DeviceSession::post(Work work) {
    Job job;
    job.work = std::move(work);
    job.cancelled = std::make_shared<std::atomic<bool>>(false);
    JobId id = 0;
    {
        std::lock_guard guard(mutex_);
        id = job.id = nextId_++;
        // A job posted while the session is going away still runs its callback, cancelled.
        if (stopping_)
            job.cancelled->store(true);
        queue_.push_back(std::move(job));
    }
    wake_.notify_all();
    return id;
}

void DeviceSession::cancel(JobId id) {
    std::lock_guard guard(mutex_);
    // Without the zero check, cancel(0) would match the idle state, where running_.id is 0.
    if (id != 0 && running_.id == id) {
        running_.cancelled->store(true);
        // The gate first: a transaction that starts after the abort is refused at its open.
        gate_.setClosed(true);
        transactor_.abort();
        return;
    }
    for (Job& job : queue_)
        if (job.id == id)
            job.cancelled->store(true);
}

void DeviceSession::cancelAll() {
    std::lock_guard guard(mutex_);
    for (Job& job : queue_)
        job.cancelled->store(true);
    if (running_.id != 0) {
        running_.cancelled->store(true);
        gate_.setClosed(true);
        transactor_.abort();
    }
}

bool DeviceSession::idle() const {
    std::lock_guard guard(mutex_);
    return running_.id == 0 && queue_.empty();
}

DeviceSession::JobId DeviceSession::runningJob() const {
    std::lock_guard guard(mutex_);
    return running_.id;
}

DeviceParameterBlock DeviceSession::deviceParams() const {
    std::lock_guard guard(mutex_);
    return deviceParams_;
}

void DeviceSession::setDeviceParams(const DeviceParameterBlock& block) {
    std::lock_guard guard(mutex_);
    deviceParams_ = block;
}

// change runs while mutex_ is held, so any session call from inside it would lock the same mutex
// again.
void DeviceSession::updateDeviceParams(const std::function<void(DeviceParameterBlock&)>& change) {
    std::lock_guard guard(mutex_);
    change(deviceParams_);
}

void DeviceSession::threadMain() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Returns only when stopping and the queue is empty: jobs still queued at destruction
            // run first, each one cancelled.
            if (queue_.empty())
                return;  // stopping, and every job has had its turn
            job = std::move(queue_.front());
            queue_.pop_front();
            running_.id = job.id;
            running_.cancelled = job.cancelled;
            // A job cancelled while it was queued starts with the gate already closed, so none of
            // its transactions can open the port.
            gate_.setClosed(job.cancelled->load());
        }
        // Runs outside the lock, so cancel, post and the parameter block accessors stay usable
        // while the job talks to the logger.
        runJob(job);
        {
            std::lock_guard guard(mutex_);
            // Clearing the override here means the next job uses the configured port, even if this
            // one left an override set.
            running_ = Job{};
            gate_.setClosed(false);
            portOverride_.store(0);
        }
    }
}

void DeviceSession::runJob(Job& job) {
    JobContext context(*this, transactor_, job.cancelled);
    job.work(context);
}

}  // namespace durarodi
