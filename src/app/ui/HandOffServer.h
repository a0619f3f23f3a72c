// The running copy's end of the file hand-off: a local socket that takes record file paths.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace durarodi {

// A later start of the program that finds the instance lock taken connects here and sends one
// message: the path (absolute, UTF-8) as a 4-byte big-endian byte count and the bytes. The
// server answers one byte, kAccepted, once it has the path, and closes; a message that is empty,
// longer than kMaxPathBytes or not complete within kReadTimeoutMs is dropped without an answer.
// The socket is made for the user alone. UI thread only.
class HandOffServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kLengthBytes = 4;  // the byte count before the path
    static constexpr int kMaxPathBytes = 64 * 1024;
    static constexpr int kReadTimeoutMs = 5000;
    static constexpr char kAccepted = 'y';

    explicit HandOffServer(QObject* parent = nullptr);
    ~HandOffServer() override;

    // Listens at `address` (HandOffAddress). The caller holds the instance lock, so a socket
    // left at that address can only be a crashed copy's and is removed first. False when the
    // socket cannot be made: the program runs on without the hand-off.
    bool listen(const QString& address);
    QString errorString() const;

    // The message that hands `path` over.
    static QByteArray encode(const QString& path);

signals:
    // A later start handed this path over.
    void fileReceived(const QString& path);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QLocalServer* server_;
};

}  // namespace durarodi
