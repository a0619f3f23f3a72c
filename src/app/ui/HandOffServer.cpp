// The hand-off server: accepts local connections, reads one framed path each, answers it.
#include "app/ui/HandOffServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

namespace durarodi {

HandOffServer::HandOffServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    // The local socket is made accessible to the current user only.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &HandOffServer::onNewConnection);
}

HandOffServer::~HandOffServer() = default;

bool HandOffServer::listen(const QString& address) {
    if (server_->listen(address))
        return true;
    // Only an address already in use is worth a second try; any other failure ends listening here.
    if (server_->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // The leftover socket at the address is cleared, then listening is tried once more, and that
    // result is final.
    QLocalServer::removeServer(address);
    return server_->listen(address);
}

QString HandOffServer::errorString() const {
    return server_->errorString();
}

QByteArray HandOffServer::encode(const QString& path) {
    const QByteArray bytes = path.toUtf8();
    QByteArray message(kLengthBytes, '\0');
    // The count is of UTF-8 bytes, not characters. For example, "C:/é" has 4 characters but 5
    // bytes, so the header is 00 00 00 05.
    qToBigEndian(static_cast<quint32>(bytes.size()), message.data());
    return message + bytes;
}

void HandOffServer::onNewConnection() {
    // Every connection queued since the signal is taken, not just one.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // A peer that never completes its message does not keep the connection.
        QTimer::singleShot(kReadTimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes that arrived before readyRead was connected are handled now instead of waiting for
        // more data.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void HandOffServer::onReadyRead(QLocalSocket* socket) {
    // peek leaves the header in the buffer, so a message that is still partial is parsed again
    // from its start on the next readyRead.
    if (socket->bytesAvailable() < kLengthBytes)
        return;
    const QByteArray head = socket->peek(kLengthBytes);
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    // One message a connection: whatever follows it is not read.
    if (length == 0 || length > static_cast<quint32>(kMaxPathBytes)) {
        // Cutting readyRead first stops any bytes still buffered on the aborted socket from being
        // parsed.
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        socket->abort();
        return;
    }
    // The path is not all here yet; its bytes stay buffered for a later readyRead.
    if (socket->bytesAvailable() < kLengthBytes + static_cast<qint64>(length))
        return;
    socket->read(kLengthBytes);
    const QString path = QString::fromUtf8(socket->read(length));
    // readyRead is cut before answering, so trailing bytes can never produce a second path on this
    // connection.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(QByteArray(1, kAccepted));
    socket->flush();
    socket->disconnectFromServer();
    // The signal is emitted only after the answer has been written and flushed.
    emit fileReceived(path);
}

}  // namespace durarodi
