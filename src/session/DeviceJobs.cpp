// The device jobs the session runs.
#include "session/DeviceJobs.h"

#include "config/ConfigWriteSequence.h"
#include "config/DeviceCommands.h"

namespace durarodi {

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
    if (configuredPort != 0) {
        const ConnectResult connect = connectJob(context);
        result.connected = connect.connected;
        result.port = connect.connected ? configuredPort : 0;
        result.block = connect.block;
        return result;
    }
    result.searched = true;
    for (int port : foundPorts) {
        if (context.cancelled())
            break;
        context.usePort(port);
        const ConnectResult connect = connectJob(context);
        result.block = connect.block;
        if (connect.connected) {
            result.connected = true;
            result.port = port;
            break;
        }
    }
    context.usePort(0);
    return result;
}

StopRecordingResult stopRecordingJob(JobContext& context) {
    StopRecordingResult result;
    result.stopped = stopRecording(context.transactor());
    result.block = context.deviceParams();
    if (result.stopped) {
        result.block.workState = 0;
        context.setDeviceParams(result.block);
    }
    return result;
}

StartRecordingResult startRecordingJob(JobContext& context) {
    StartRecordingResult result;
    result.applied = applySettings(context.transactor());
    result.connect = connectJob(context);
    return result;
}

WizardWriteResult wizardWriteJob(JobContext& context, const DeviceParameterBlock& copy,
                                 const WizardPlan& plan, int temperatureType) {
    WizardWriteResult result;
    result.copy = copy;
    ConfigWriteSequence sequence(context.transactor(), temperatureType);
    result.code = sequence.run(result.copy, plan);
    return result;
}

}  // namespace durarodi
