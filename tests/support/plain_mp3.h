// An MP3 of plain MPEG frames, made at test time by GStreamer's LAME encoder (gst-launch-1.0 with
// the installed plugins): a tone with no header that gives the file's length (no Xing, Info or VBRI
// frame, no ID3 tag), as a GStreamer pipeline without a Xing muxer writes it. The media framework
// learns such a file's length only as it plays. Where it cannot be made (no gst-launch-1.0, no
// encoder) Path() is "" and Reason() says why, for the test's skip.
#pragma once

#include "support/patience.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace rvz::testing {

class PlainMp3 {
public:
    // A 440 Hz tone of about `ms` milliseconds, written to `path`.
    PlainMp3(const QString& path, int ms) {
        const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (launcher.isEmpty()) {
            reason_ = QStringLiteral("no gst-launch-1.0 (gstreamer1.0-tools) to make an MP3 with");
            return;
        }
        // Buffers of 1024 samples at 44100 Hz.
        const int buffers = ms * 44100 / 1024 / 1000 + 1;
        QProcess encoder;
        encoder.setProcessChannelMode(QProcess::MergedChannels);
        encoder.start(launcher, {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("num-buffers=%1").arg(buffers),
                                 QStringLiteral("freq=440"), QStringLiteral("!"), QStringLiteral("audio/x-raw,rate=44100,channels=1"),
                                 QStringLiteral("!"), QStringLiteral("lamemp3enc"), QStringLiteral("!"), QStringLiteral("filesink"),
                                 QStringLiteral("location=%1").arg(path)});
        if (!encoder.waitForFinished(kPatienceMs) || encoder.exitStatus() != QProcess::NormalExit || encoder.exitCode() != 0) {
            reason_ = QStringLiteral("gst-launch-1.0 made no MP3: ") + QString::fromLocal8Bit(encoder.readAll()).trimmed();
            return;
        }
        QFile file(path);
        const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(256) : QByteArray();
        // The first frame is a plain one: sound, not a header of the file's length.
        if (head.size() < 4 || quint8(head[0]) != 0xFF || (quint8(head[1]) & 0xE0) != 0xE0) {
            reason_ = QStringLiteral("the encoder's file does not start with an MPEG frame");
            return;
        }
        for (const char* tag : {"Xing", "Info", "VBRI"}) {
            if (head.contains(tag)) {
                reason_ = QStringLiteral("the encoder wrote a length header (%1)").arg(QLatin1String(tag));
                return;
            }
        }
        path_ = path;
    }

    QString Path() const { return path_; }
    QString Reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};

}  // namespace rvz::testing
