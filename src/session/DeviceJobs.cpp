// The device jobs the session runs.
#include "session/DeviceJobs.h"

#include "config/ConfigWriteSequence.h"
#include "config/DeviceCommands.h"

namespace durarodi {

// The sequence works on a copy taken under the session's lock, and that copy is written back whole
// whether it connected or not, so a change another thread makes to the session's copy while the
// sequence runs is overwritten.
ConnectResult connectJob(JobContext& context) {
    ConnectResult result;
    result.block = context.deviceParams();
    result.connected = connectSequence(context.transactor(), result.block);
    context.setDeviceParams(result.block);
    return result;
}

PortSearchResult portSearchJob(JobContext& context, int configuredPort,
                               const std::vector<int>& foundPorts) {
    PortSearchResult result;
    // With a configured port no override is set, so the transactions go to the port in the line
    // settings; the port is reported only when the connect succeeds.
    if (configuredPort != 0) {
        const ConnectResult connect = connectJob(context);
        result.connected = connect.connected;
        result.port = connect.connected ? configuredPort : 0;
        result.block = connect.block;
        return result;
    }
    // Each port starts from the session's block, which keeps only a block read in full.
    result.searched = true;
    // Each port starts from this one snapshot, so a failed attempt's partly written fields never
    // carry over to the next port or into the session's copy.
    const DeviceParameterBlock start = context.deviceParams();
    for (int port : foundPorts) {
        // Checked between ports: a cancelled job's transactions already fail at once, and this
        // stops the loop from trying the remaining ports.
        if (context.cancelled())
            break;
        context.usePort(port);
        DeviceParameterBlock block = start;
        if (connectSequence(context.transactor(), block)) {
            context.setDeviceParams(block);
            result.connected = true;
            result.port = port;
            result.block = block;
            break;
        }
    }
    // Puts the configured port back for anything the job does after the search.
    context.usePort(0);
    if (!result.connected)
        result.block = start;
    return result;
}

StopRecordingResult stopRecordingJob(JobContext& context) {
    StopRecordingResult result;
    result.stopped = stopRecording(context.transactor());
    result.block = context.deviceParams();
    // On failure the result is the session's copy unchanged, and nothing is written back.
    if (result.stopped) {
        result.block.workState = 0;
        context.setDeviceParams(result.block);
    }
    return result;
}

StartRecordingResult startRecordingJob(JobContext& context) {
    StartRecordingResult result;
    result.applied = applySettings(context.transactor());
    // Runs even when apply failed, so the caller always gets a fresh block read.
    result.connect = connectJob(context);
    return result;
}

WizardWriteResult wizardWriteJob(JobContext& context, const DeviceParameterBlock& copy,
                                 const WizardPlan& plan, int temperatureType) {
    WizardWriteResult result;
    result.copy = copy;
    // The sequence writes into result.copy only; the session's copy is not touched by this job.
    ConfigWriteSequence sequence(context.transactor(), temperatureType);
    result.code = sequence.run(result.copy, plan);
    return result;
}

}  // namespace durarodi
