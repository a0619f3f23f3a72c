// The program's one device session client, for the windows and dialogs that talk to the logger.
#pragma once

namespace durarodi {

class SessionClient;
class TraceLog;

// Created on first use, on the UI thread, over the port object and the program settings' line
// settings. The session's thread is the only one that talks to the logger.
SessionClient& sessionClient();

// Puts the protocol trace into the session created by the first sessionClient(); `log` must
// outlive it. Call it at start-up, before the first sessionClient(); later calls change nothing.
void traceSessionLink(TraceLog& log);

// Exit path: cancels every job, waits for the session's thread (at most the cancel's time),
// destroys the client and then the port object. A later sessionClient() creates both again.
void destroySessionClient();

}  // namespace durarodi
