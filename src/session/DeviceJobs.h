// The device jobs the session runs: each the program's own device function, results as values.
#pragma once

#include <vector>

#include "device/DeviceParameterBlock.h"
#include "config/WizardRules.h"
#include "session/JobContext.h"

namespace durarodi {

// The connect sequence on the session's copy of the parameter block. The session keeps what the
// sequence read, as far as it got (a failed step leaves what the successful ones wrote).
struct ConnectResult {
    bool connected = false;
    DeviceParameterBlock block{};  // the session's copy after the sequence
};
ConnectResult connectJob(JobContext& context);

// The automatic connect at start-up. With a configured port (not 0) the connect sequence on it;
// else the connect sequence on each found port in order until one answers. A search that finds
// no logger leaves the port as configured (0) and the session's block as it was.
struct PortSearchResult {
    bool connected = false;
    bool searched = false;  // the found ports were tried (the configured port was 0)
    int port = 0;           // the port that answered; 0 when none did
    DeviceParameterBlock block{};
};
PortSearchResult portSearchJob(JobContext& context, int configuredPort,
                               const std::vector<int>& foundPorts);

// Stop recording (0x1D). On success the session's copy says the logger no longer records
// (workState 0).
struct StopRecordingResult {
    bool stopped = false;
    DeviceParameterBlock block{};
};
StopRecordingResult stopRecordingJob(JobContext& context);

// After the wizard: apply settings (0x1E), then the connect sequence whatever apply gave.
struct StartRecordingResult {
    bool applied = false;
    ConnectResult connect;
};
StartRecordingResult startRecordingJob(JobContext& context);

// The wizard's write sequence on its copy of the block, with the program's temperature type.
// A cancel ends it at the command in flight; the steps after it send nothing and it reports
// the step that was stopped.
struct WizardWriteResult {
    int code = 0;                 // ConfigResult::Ok or the step that failed
    DeviceParameterBlock copy{};  // the copy as the sequence left it
};
WizardWriteResult wizardWriteJob(JobContext& context, const DeviceParameterBlock& copy,
                                 const WizardPlan& plan, int temperatureType);

}  // namespace durarodi
