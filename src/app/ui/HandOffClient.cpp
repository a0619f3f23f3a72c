// Sending a path to the running copy over its local socket.
#include "app/ui/HandOffClient.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include "app/ui/HandOffServer.h"

namespace durarodi {

bool handFileOver(const QString& address, const QString& path, int timeoutMs, QString& error) {
    const QByteArray message = HandOffServer::encode(path);
    // The encoded message is the 4 length bytes plus the path's UTF-8 bytes, checked against the
    // same limit the server applies. A path the server would drop without an answer fails here at
    // once with a clear reason. For example, a 70000-byte path gives 70004, which is over 65540.
    if (message.size() > HandOffServer::kMaxPathBytes + HandOffServer::kLengthBytes) {
        error = QStringLiteral("the file name is too long");
        return false;
    }
    QLocalSocket socket;
    // One deadline covers every connect attempt. Each wait gets the time left, but at least 1 ms,
    // so a finished deadline never passes 0, and never -1 (which Qt reads as no timeout).
    const QDeadlineTimer connecting(timeoutMs);
    for (;;) {
        socket.connectToServer(address);
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(connecting.remainingTime(), 1))))
            break;
        if (connecting.hasExpired()) {
            error = socket.errorString();
            return false;
        }
        // The failed attempt is reset before the next one, and the 50 ms pause keeps the retries
        // from spinning while the running copy is not yet listening.
        socket.abort();
        QThread::msleep(50);
    }
    socket.write(message);
    // A fresh deadline of the same length covers both writing the message and waiting for the
    // one-byte answer.
    const QDeadlineTimer answering(timeoutMs);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(
                static_cast<int>(qMax<qint64>(answering.remainingTime(), 1)))) {
            error = socket.errorString();
            return false;
        }
    }
    while (socket.bytesAvailable() < 1) {
        if (answering.hasExpired() || !socket.waitForReadyRead(static_cast<int>(
                                          qMax<qint64>(answering.remainingTime(), 1)))) {
            // If the socket is still connected, the server simply ran out of time. If it is
            // closed, the server dropped the message without answering, as it does for empty or
            // overlong ones.
            error = socket.state() == QLocalSocket::ConnectedState
                        ? QStringLiteral("the running copy did not answer")
                        : QStringLiteral("the running copy refused the file name");
            return false;
        }
    }
    char answer = 0;
    socket.read(&answer, 1);
    // Any byte other than kAccepted counts as a refusal.
    if (answer != HandOffServer::kAccepted) {
        error = QStringLiteral("the running copy refused the file name");
        return false;
    }
    return true;
}

}  // namespace durarodi
