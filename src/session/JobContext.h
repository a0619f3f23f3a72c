// What a device job sees while it runs on the session's thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "device/DeviceParameterBlock.h"
#include "device/Transaction.h"

namespace durarodi {

class DeviceSession;

// Handed to every job, valid only while the job runs and only on the session's thread.
class JobContext {
public:
    JobContext(DeviceSession& session, Transactor& transactor,
               std::shared_ptr<const std::atomic<bool>> cancelled)
        : session_(session), transactor_(transactor), cancelled_(std::move(cancelled)) {}

    // The session's transactor: every transaction of the job goes through it.
    Transactor& transactor() { return transactor_; }

    // True once the job has been cancelled. Its transactions then end at once without sending
    // anything; a job with steps of its own between transactions checks this between them.
    bool cancelled() const { return cancelled_->load(); }

    // The session's copy of the connected logger's parameter block.
    DeviceParameterBlock deviceParams() const;
    void setDeviceParams(const DeviceParameterBlock& block);
    void updateDeviceParams(const std::function<void(DeviceParameterBlock&)>& change);

    // The job's transactions go to COM `port` instead of the configured one (0: the configured
    // one again). Ends with the job.
    void usePort(int port);

private:
    DeviceSession& session_;
    Transactor& transactor_;
    std::shared_ptr<const std::atomic<bool>> cancelled_;
};

}  // namespace durarodi
