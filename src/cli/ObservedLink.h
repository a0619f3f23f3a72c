// A serial link that passes everything to the port object and remembers what happened, so a
// failed connect can say why: the port did not open, the logger stayed silent, or it answered
// with something unusable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/SerialLink.h"
#include "device/SerialPort.h"

namespace durarodi {

class ObservedLink : public SerialLink {
public:
    explicit ObservedLink(SerialPort& port) : port_(port) {}

    bool open(int portNumber, int baudRate, char parity, int dataBits, int stopBits) override;
    int bytesAvailable() override { return port_.bytesAvailable(); }
    int read(int maxCount, uint8_t* destination) override;
    int write(const uint8_t* bytes, int length) override;
    void close() override { port_.close(); }
    bool waitReadable(int milliseconds, const TransferFlag& flag, Clock& clock) override {
        return port_.waitReadable(milliseconds, flag, clock);
    }

    // errno of the last open that failed (0 when every open succeeded).
    int openError() const { return openError_; }
    const std::string& devicePath() const { return port_.devicePath(); }
    // Command code of the last request written (0 before any).
    uint8_t lastCommand() const { return lastCommand_; }
    // Bytes received in each of the last `attempts` opens together.
    size_t bytesInLastAttempts(size_t attempts) const;

private:
    SerialPort& port_;
    int openError_ = 0;
    uint8_t lastCommand_ = 0;
    std::vector<size_t> received_;  // one entry per successful open
};

// Why a connect failed, for stderr: "cannot open PATH: reason", "no answer to COMMAND (PATH)" or
// "bad answer to COMMAND (PATH)". attemptLimit is the transaction's attempt count.
std::string connectFailureReason(const ObservedLink& link, int attemptLimit);

}  // namespace durarodi
