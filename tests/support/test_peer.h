// The other copy of the game, as the tests play it: a peer on 127.0.0.1 (a port the system chose)
// to which the link's own socket connects, speaking frames at the level the test chooses.
//
// It reads every frame the program writes and keeps each message, decoded, in `got` (receipts
// and confirmations included); it answers as a well-behaved peer does (a receipt for each data
// frame from level 2 on, a confirmation for each receipt at level 4, "AK" "OK" at level 1 for
// the messages that await one), and sends the test's own messages; at level 4 it sends its last
// one again until the program has receipted it, as the program's own link does (the program
// passes a frame over while it is busy with the one before). Every answer and every message
// goes out from a timer of the event loop, so the peer plays while the program waits in its own
// loops. A test leaves frames unanswered through `leaveUnanswered` and reacts to each new message
// through `onMessage`.
//
// The peer acts on the program by its frames alone: the program's dispatcher does what each of
// its messages asks. `onTaken` sees each of the peer's messages once the link has taken it.
#pragma once

#include "model/link_state.h"
#include "model/state.h"
#include "online/frames.h"
#include "online/link_socket.h"
#include "online/state.h"
#include "platform/events.h"
#include "support/loopback_peer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

namespace rvz::testing {

class TestPeer {
public:
    struct Message {
        int digit = -1;  // the frame's sequence digit; -1 below level 2
        QString code;
        QString data;
        QString Text() const { return code + QLatin1Char('=') + data; }
    };

    TestPeer() {
        flush_.setSingleShot(true);
        flush_.setInterval(0);
        QObject::connect(&flush_, &QTimer::timeout, [this] { Flush(); });
        resend_.setInterval(kResendMs);
        QObject::connect(&resend_, &QTimer::timeout, [this] { Resend(); });
    }
    ~TestPeer() {
        if (connected_) Winsock().OnDataArrival = [](qint64 bytes) { Winsock_DataArrival(bytes); };
    }
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    // Connects the link's socket to the peer and watches the link's arrivals. False when no
    // connection stood within a few seconds.
    bool Connect() {
        Forget();
        if (!loopback_.Connect()) return false;
        connected_ = true;
        // As the program's own end: each answer goes out at once.
        loopback_.Socket().setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(&loopback_.Socket(), &QTcpSocket::readyRead, [this] { Read(); });
        Winsock().OnDataArrival = [this](qint64 bytes) {
            Winsock_DataArrival(bytes);
            ++arrivals;
            ApplyTaken();
        };
        return true;
    }
    // Both ends speak the level: the link's level and terminator are set too.
    void SetLevel(int level) {
        level_ = level;
        OnlineState& o = Online();
        o.ProtocolLevel = level;
        o.FrameTerminator = level >= 3 ? QStringLiteral("\r\n") : QString();
    }
    int Level() const { return level_; }

    // The messages the program sent, as "OR=PC182/", oldest first; with receipts and
    // confirmations when asked for.
    QStringList Got(bool withTransport = false) const {
        QStringList texts;
        for (const Message& m : got) {
            if (!withTransport && IsTransport(m.code)) continue;
            texts << m.Text();
        }
        return texts;
    }
    // The data of every message of the code the program sent.
    QStringList GotOf(const QString& code) const {
        QStringList data;
        for (const Message& m : got)
            if (m.code == code) data << m.data;
        return data;
    }

    // Sends a message of the peer's own: at level 2 and higher under its next digit, each only
    // once the program has receipted the one before.
    void Send(const QString& code, const QString& data) {
        outgoing_.push_back({-1, code, data});
        flush_.start();
    }
    // Bytes as they stand, at once.
    void SendRaw(const QByteArray& bytes) {
        loopback_.Socket().write(bytes);
        loopback_.Socket().flush();
    }
    // The peer's end closes.
    void Close() { loopback_.Socket().disconnectFromHost(); }

    // Everything the program wrote since the last call (the parsing into `got` goes on).
    QByteArray TakeRaw() {
        QByteArray all = raw_;
        raw_.clear();
        return all;
    }
    // Reads what has come, at once (a test that needs the bytes now).
    void ReadNow() { Read(); }
    // Until everything the program wrote so far has been read: a mark the link's socket writes
    // after it has come. False when it did not come within a minute (a safety limit).
    bool Drain() {
        const int before = drained_;
        if (!Winsock().SendData(QByteArray(kDrainMark))) return false;
        return WaitFor([&] { return drained_ > before; }, 60000);
    }
    // Nothing of the peer's own waits to go out or for its receipt.
    bool Idle() const { return outgoing_.empty() && !inFlight_; }
    // The link took what it has read: below level 3 a frame has no terminator, and the last one
    // the link read is taken once the peer has been quiet a moment (from level 3 on a frame is
    // taken with its terminator, and a frame half sent stays held).
    static bool Taken() { return Online().ProtocolLevel >= 3 || Online().ReceiveRemainder.isEmpty(); }

    // A text of the test's own among the program's bytes (a marker), passed over by the parsing.
    QString ignored;

    // Answers: receipts from level 2 on, confirmations at level 4, "AK" "OK" at level 1.
    bool receipts = true;
    bool confirms = true;
    bool acks = true;
    // A data frame the peer leaves without its receipt (the program sends it again).
    std::function<bool(const Message&)> leaveUnanswered;
    // Each new data message the program sent (not a repeat, not a receipt or confirmation).
    std::function<void(const Message&)> onMessage;
    // Each of the peer's messages once the link has taken it.
    std::function<void(const Message&)> onTaken;

    std::vector<Message> got;
    // Copies of a data frame the peer had already taken (resends it answered again).
    int repeats = 0;
    // The link's data arrivals handled so far.
    int arrivals = 0;

    QTcpSocket& Socket() { return loopback_.Socket(); }

private:
    // A new connection is a new session: nothing read, queued or numbered yet.
    void Forget() {
        got.clear();
        repeats = 0;
        drained_ = 0;
        raw_.clear();
        pending_.clear();
        answers_.clear();
        outgoing_.clear();
        // Nothing is left to flush: a flush still due would run on the socket a new connection drops.
        flush_.stop();
        resend_.stop();
        written_.clear();
        outDigit_ = 0;
        inFlight_ = false;
        lastTaken_ = 0;
    }

    static bool IsTransport(const QString& code) { return code == QLatin1String("xR") || code == QLatin1String("xZ"); }

    QString Terminator() const { return level_ >= 3 ? QStringLiteral("\r\n") : QString(); }

    void Write(const QString& code, const QString& data, int digit) {
        SendRaw(FrameText(code, data, level_ >= 2 ? digit : -1, Terminator()).toUtf8());
    }

    void Read() {
        const QByteArray bytes = loopback_.Socket().readAll();
        if (bytes.isEmpty()) return;
        raw_ += bytes;
        QString text = QString::fromUtf8(bytes);
        if (!ignored.isEmpty()) text.remove(ignored);
        const QString mark = QString::fromLatin1(kDrainMark);
        drained_ += static_cast<int>(text.count(mark));
        text.remove(mark);
        pending_ += text;
        Parse();
    }

    // Cuts the complete frames off what came: at levels 3 and 4 at the terminator, below at the
    // next "~FX"; anything before a frame (a test's marker) is passed over.
    void Parse() {
        for (;;) {
            const qsizetype start = pending_.indexOf(QStringLiteral("~FX"));
            if (start < 0) {
                pending_.clear();
                return;
            }
            pending_.remove(0, start);
            QString frame;
            if (level_ >= 3) {
                const qsizetype end = pending_.indexOf(QStringLiteral("\r\n"));
                if (end < 0) return;
                frame = pending_.left(end);
                pending_.remove(0, end + 2);
            } else {
                const qsizetype next = pending_.indexOf(QStringLiteral("~FX"), 3);
                frame = next < 0 ? pending_ : pending_.left(next);
                pending_.remove(0, frame.size());
            }
            const FrameParts parts = SplitFrame(frame, false);
            Take({level_ >= 2 ? FrameDigit(frame) : -1, parts.code, parts.data});
        }
    }

    void Take(const Message& m) {
        if (m.code == QLatin1String("xR")) {
            got.push_back(m);
            if (level_ == 4 && confirms) Queue(QStringLiteral("xZ"), QString::number(m.digit), m.digit);
            if (inFlight_ && m.digit == outDigit_) {
                inFlight_ = false;
                resend_.stop();
                flush_.start();
            }
            return;
        }
        if (m.code == QLatin1String("xZ")) {
            got.push_back(m);
            return;
        }
        if (level_ >= 2) {
            const bool repeat = m.digit == lastTaken_;
            if (leaveUnanswered && !repeat && leaveUnanswered(m)) return;
            if (receipts) Queue(QStringLiteral("xR"), QString::number(m.digit), m.digit);
            if (repeat) {
                ++repeats;
                return;
            }
            lastTaken_ = m.digit;
        } else if (acks && level_ == 1 &&
                   (m.code == QLatin1String("DF") || m.code == QLatin1String("OR") || m.code == QLatin1String("CV") ||
                    m.code == QLatin1String("DN"))) {
            Queue(QStringLiteral("AK"), QStringLiteral("OK"), -1);
        }
        got.push_back(m);
        if (onMessage) onMessage(m);
    }

    // A receipt, confirmation or acknowledgement goes out before the peer's own messages.
    void Queue(const QString& code, const QString& data, int digit) {
        answers_.push_back({digit, code, data});
        flush_.start();
    }

    void Flush() {
        if (!connected_ || loopback_.Socket().state() != QAbstractSocket::ConnectedState) return;
        while (!answers_.empty()) {
            const Message a = answers_.front();
            answers_.pop_front();
            Write(a.code, a.data, a.digit);
        }
        if (outgoing_.empty() || (level_ >= 2 && inFlight_)) return;
        Message m = outgoing_.front();
        outgoing_.pop_front();
        if (level_ >= 2) {
            outDigit_ = IPNextPacketSeq(outDigit_);
            m.digit = outDigit_;
            inFlight_ = true;
        }
        Write(m.code, m.data, m.digit);
        written_.push_back(m);
        if (level_ == 4) {
            inFlightMessage_ = m;
            resend_.start();
        }
        if (level_ < 2 && !outgoing_.empty()) flush_.start();
    }

    // The frame still without its receipt, once more under its own digit.
    void Resend() {
        if (!inFlight_ || !connected_ || loopback_.Socket().state() != QAbstractSocket::ConnectedState) {
            resend_.stop();
            return;
        }
        Write(inFlightMessage_.code, inFlightMessage_.data, inFlightMessage_.digit);
    }

    // The peer's messages the link has taken, for the test's onTaken.
    void ApplyTaken() {
        while (!written_.empty()) {
            const Message m = written_.front();
            if (level_ >= 2 && Online().InSequence != m.digit) return;
            written_.pop_front();
            if (onTaken) onTaken(m);
        }
    }

    static constexpr char kDrainMark[] = "<DRAINED>";
    // How long a frame waits for its receipt before it goes again: the program's own interval for
    // the quickest round trip.
    static constexpr int kResendMs = 400;

    LoopbackPeer loopback_;
    QTimer flush_;
    QTimer resend_;
    Message inFlightMessage_;
    int drained_ = 0;
    bool connected_ = false;
    int level_ = 0;
    QByteArray raw_;
    QString pending_;
    std::deque<Message> answers_;
    std::deque<Message> outgoing_;
    std::deque<Message> written_;
    int outDigit_ = 0;
    bool inFlight_ = false;
    int lastTaken_ = 0;
};

}  // namespace rvz::testing
