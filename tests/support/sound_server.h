// A private PulseAudio for a test: started in a temporary folder with one output, a null sink
// named "speakers" (16-bit mono, 22050 Hz) as the default, anonymous access, and nothing of the
// machine's own sound set-up. What is played through it is recorded from the sink's monitor with
// parec (every sample kept, as the sink's own timeline); pactl changes its settings. It can be
// stopped as a wedged server stands (Freeze: connections taken, none answered) and let go on.
// SearchEnvironment points this process's own search for a server at one for a while.
//
// A program finds it as a desktop session's programs find theirs, by the runtime folder
// (SessionEnvironment), or by its address (Address, for PULSE_SERVER); EnvironmentFinding gives an
// environment for each way PulseAudio's clients find a server, that way alone leading to this
// one. Where it cannot be started
// (no pulseaudio, pactl or parec, or the server does not come up) Running() is false and
// Reason() says why, for the test's skip.
#pragma once

#include "platform/events.h"
#include "support/patience.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <signal.h>

namespace rvz::testing {

class SoundServer {
public:
    SoundServer() {
        for (const char* tool : {"pulseaudio", "pactl", "parec"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                reason_ = QStringLiteral("no %1 program to run a sound server with").arg(QString::fromLatin1(tool));
                return;
            }
        }
        if (!dir_.isValid()) {
            reason_ = QStringLiteral("no temporary folder for the sound server");
            return;
        }
        QDir(dir_.path()).mkpath(QStringLiteral("run"));
        QDir(dir_.path()).mkpath(QStringLiteral("home"));
        QFile::setPermissions(dir_.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile script(dir_.filePath(QStringLiteral("server.pa")));
        if (!script.open(QIODevice::WriteOnly)) {
            reason_ = QStringLiteral("the sound server's script could not be written");
            return;
        }
        script.write("load-module module-native-protocol-unix auth-anonymous=1\n"
                     "load-module module-null-sink sink_name=speakers rate=22050 channels=1\n"
                     "set-default-sink speakers\n");
        script.close();
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
        env_.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
        env_.remove(QStringLiteral("PULSE_SERVER"));
        if (!Launch()) return;
        const QString socket = dir_.filePath(QStringLiteral("run/pulse/native"));
        address_ = "unix:" + QFile::encodeName(socket);
        env_.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(address_));
        // The client configurations naming the server, for EnvironmentFinding.
        const QByteArray naming = "default-server = " + address_ + "\n";
        for (const char* file : {"clientconfig/client.conf", "userhome/.config/pulse/client.conf"}) {
            QDir(dir_.path()).mkpath(QFileInfo(dir_.filePath(QLatin1String(file))).path());
            QFile conf(dir_.filePath(QLatin1String(file)));
            if (conf.open(QIODevice::WriteOnly)) conf.write(naming);
        }
        QDir(dir_.path()).mkpath(QStringLiteral("nosocket"));
        QFile::setPermissions(dir_.filePath(QStringLiteral("nosocket")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~SoundServer() {
        if (recorder_.state() != QProcess::NotRunning) {
            recorder_.kill();
            recorder_.waitForFinished(kPatienceMs);
        }
        Stop();
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool Running() const { return server_.state() == QProcess::Running && !address_.isEmpty(); }
    // Why the server is not running ("" while it is).
    QString Reason() const { return Running() ? QString() : reason_.isEmpty() ? QStringLiteral("the sound server has ended") : reason_; }
    // The server's process id (0 when it is not running), for a test that ends it from another
    // thread; Kill afterwards reaps it.
    qint64 Pid() const { return server_.processId(); }
    // "unix:<socket>", for PULSE_SERVER.
    QByteArray Address() const { return address_; }
    // The system's environment with this server as the session's own: its runtime folder holds
    // the server's socket, and PULSE_SERVER is not set.
    QProcessEnvironment SessionEnvironment() const {
        QProcessEnvironment env = env_;
        env.remove(QStringLiteral("PULSE_SERVER"));
        return env;
    }

    // The ways PulseAudio's clients find their server: the session's socket in the runtime folder,
    // PULSE_SERVER, the client configuration PULSE_CLIENTCONFIG names, the user's own client
    // configuration (~/.config/pulse/client.conf).
    enum class Way { SessionSocket, PulseServer, ClientConfigNamed, UserClientConfig };
    static constexpr Way kWays[] = {Way::SessionSocket, Way::PulseServer, Way::ClientConfigNamed, Way::UserClientConfig};
    static const char* WayName(Way way) {
        switch (way) {
        case Way::SessionSocket: return "the session's socket";
        case Way::PulseServer: return "PULSE_SERVER";
        case Way::ClientConfigNamed: return "PULSE_CLIENTCONFIG's default-server";
        case Way::UserClientConfig: return "~/.config/pulse/client.conf's default-server";
        }
        return "";
    }
    // The variables a client's search for its server reads.
    static QStringList SearchVariables() {
        return {QStringLiteral("PULSE_SERVER"), QStringLiteral("PULSE_CLIENTCONFIG"), QStringLiteral("XDG_RUNTIME_DIR"),
                QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("DISPLAY")};
    }
    // The system's environment in which a client finds this server in that way only: the runtime
    // folder holds no socket, no PULSE_SERVER is set and no client configuration names a server,
    // but for the way asked; no X display is named (its root window may name another server).
    QProcessEnvironment EnvironmentFinding(Way way) const {
        QProcessEnvironment env = SessionEnvironment();
        env.remove(QStringLiteral("PULSE_CLIENTCONFIG"));
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("home/.config")));
        if (way != Way::SessionSocket) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("nosocket")));
        if (way == Way::PulseServer) env.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(address_));
        if (way == Way::ClientConfigNamed)
            env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), dir_.filePath(QStringLiteral("clientconfig/client.conf")));
        if (way == Way::UserClientConfig) {
            env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("userhome")));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("userhome/.config")));
        }
        return env;
    }

    void Stop() {
        if (server_.state() == QProcess::NotRunning) return;
        Thaw();
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(kPatienceMs);
    }
    // Ends the server at once (SIGKILL), as a crash ends it: it says goodbye to nobody, and its
    // socket stays behind.
    void Kill() {
        if (server_.state() == QProcess::NotRunning) return;
        frozen_ = false;
        server_.kill();
        server_.waitForFinished(kPatienceMs);
    }
    // Stops the server as a wedged one stands (SIGSTOP): its socket still takes connections, and
    // nothing answers them. True once it is stopped; Thaw lets it go on (Stop and Kill end it either
    // way).
    bool Freeze() {
        const qint64 pid = Pid();
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGSTOP) != 0) return false;
        frozen_ = true;
        return WaitFor([this] { return ProcessState() == 'T'; }, kPatienceMs);
    }
    void Thaw() {
        if (!frozen_) return;
        frozen_ = false;
        if (const qint64 pid = Pid(); pid > 0) ::kill(static_cast<pid_t>(pid), SIGCONT);
    }
    // Starts the server again after a Stop or Kill, at the same address and with the same output;
    // true once it answers.
    bool Restart() {
        if (address_.isEmpty()) return false;
        if (recorder_.state() != QProcess::NotRunning) {
            recorder_.kill();
            recorder_.waitForFinished(kPatienceMs);
        }
        Stop();
        // The socket a killed server left would pass for the new one's.
        QFile::remove(dir_.filePath(QStringLiteral("run/pulse/native")));
        if (!Launch()) return false;
        return WaitFor([this] { return Pactl({QStringLiteral("info")}); }, kPatienceMs);
    }
    // Runs pactl with the arguments; true when it succeeded (what it printed in `output`).
    bool Pactl(const QStringList& arguments, QByteArray* output = nullptr) const {
        QProcess pactl;
        pactl.setProcessEnvironment(env_);
        pactl.start(QStringLiteral("pactl"), arguments);
        const bool ran = pactl.waitForFinished(kPatienceMs) && pactl.exitCode() == 0;
        if (output) *output = pactl.readAllStandardOutput();
        return ran;
    }
    // The streams connected to the output: how many, and how many of them paused.
    struct Streams {
        int connected = 0;
        int paused = 0;
    };
    Streams PlayingStreams() const {
        QByteArray listing;
        Streams streams;
        if (!Pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &listing)) return streams;
        for (const QByteArray& line : listing.split('\n')) {
            if (line.startsWith("Sink Input #")) ++streams.connected;
            if (line.trimmed() == "Corked: yes") ++streams.paused;
        }
        return streams;
    }
    // Starts recording what the output plays: 16-bit mono at 22050 Hz. The recorder asks the
    // latency given of the server: a short one keeps the server playing in short blocks; a long
    // one leaves it as it plays with nobody listening (the null sink idles in blocks of two
    // seconds), and the recording comes in pieces that long.
    void StartRecording(int latencyMs = 20) {
        loudest_ = 0;
        pending_.clear();
        recorded_.clear();
        recorder_.setProcessEnvironment(env_);
        recorder_.start(QStringLiteral("parec"), {QStringLiteral("--device=speakers.monitor"), QStringLiteral("--format=s16le"),
                                                  QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                                                  QStringLiteral("--latency-msec=%1").arg(latencyMs)});
        // Recording once the server has the recorder's stream (or the recorder has ended: no server).
        recorder_.waitForStarted(kPatienceMs);
        WaitFor([this] { return recorder_.state() != QProcess::Running || RecorderConnected(); }, kPatienceMs);
    }
    // Waits until a sample louder than `level` has been recorded; false when none came in time.
    bool Hears(int level, int timeoutMs) {
        return WaitFor(
            [&] {
                Take(recorder_.readAllStandardOutput());
                return loudest_ > level;
            },
            timeoutMs);
    }
    // Whether a sample louder than `level` has been recorded so far, looked at without waiting.
    bool Heard(int level) {
        Take(recorder_.readAllStandardOutput());
        return loudest_ > level;
    }
    // A stretch of the recording: sound (a sample louder than the level in each 10 ms of it) or
    // silence, and how long.
    struct Stretch {
        bool sound = false;
        int ms = 0;
    };
    // What has been recorded since the start so far, as stretches of sound and silence.
    QList<Stretch> Stretches(int level) {
        Take(recorder_.readAllStandardOutput());
        constexpr int kWindow = 22050 / 100;
        QList<Stretch> stretches;
        for (qsizetype at = 0; at + kWindow <= recorded_.size(); at += kWindow) {
            bool sound = false;
            for (qsizetype i = at; i < at + kWindow && !sound; ++i) sound = std::abs(int(recorded_[i])) > level;
            if (stretches.isEmpty() || stretches.last().sound != sound) stretches.append({sound, 0});
            stretches.last().ms += 10;
        }
        return stretches;
    }
    // Stops recording: the loudest sample heard since the start (a test that is to hear something
    // waits for it with Hears first).
    int StopRecording() {
        Take(recorder_.readAllStandardOutput());
        recorder_.terminate();
        recorder_.waitForFinished(kPatienceMs);
        Take(recorder_.readAllStandardOutput());
        return loudest_;
    }

private:
    // Starts the server in the folder and waits until its socket is there; false (the reason kept)
    // when it does not come up.
    bool Launch() {
        QProcessEnvironment env = env_;
        env.remove(QStringLiteral("PULSE_SERVER"));
        server_.setProcessEnvironment(env);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.setStandardErrorFile(dir_.filePath(QStringLiteral("server.log")));
        // The server ends itself once idle for a minute, should the test program end without
        // stopping it (sooner, and on a busy machine it could end before the test's first client).
        server_.start(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")),
                      {QStringLiteral("-n"), QStringLiteral("-F"), dir_.filePath(QStringLiteral("server.pa")),
                       QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=60"), QStringLiteral("--use-pid-file=no")});
        if (!server_.waitForStarted(kPatienceMs)) {
            reason_ = QStringLiteral("pulseaudio could not be started: ") + server_.errorString();
            return false;
        }
        const QString socket = dir_.filePath(QStringLiteral("run/pulse/native"));
        if (!WaitFor([&] { return QFile::exists(socket) || server_.state() == QProcess::NotRunning; }, kPatienceMs) ||
            !QFile::exists(socket)) {
            reason_ = QStringLiteral("pulseaudio did not come up: ") + ServerLog();
            Stop();
            return false;
        }
        return true;
    }
    // The server's state as the kernel tells it ('T' stopped, 'S' asleep...; 0 when unknown).
    char ProcessState() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid()));
        if (!stat.open(QIODevice::ReadOnly)) return 0;
        const QByteArray line = stat.readAll();
        // "pid (name) state ...": the name may hold blanks and brackets, the state follows the last ')'.
        const qsizetype close = line.lastIndexOf(')');
        return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : char(0);
    }
    // Whether the server has the recorder's stream.
    bool RecorderConnected() const {
        QByteArray listing;
        return Pactl({QStringLiteral("list"), QStringLiteral("source-outputs")}, &listing) &&
               listing.contains("application.process.id = \"" + QByteArray::number(recorder_.processId()) + '"');
    }
    void Take(const QByteArray& bytes) {
        pending_ += bytes;
        qsizetype i = 0;
        for (; i + 1 < pending_.size(); i += 2) {
            qint16 sample;
            std::memcpy(&sample, pending_.constData() + i, 2);
            loudest_ = std::max(loudest_, std::abs(int(sample)));
            recorded_.append(sample);
        }
        pending_.remove(0, i);
    }
    QString ServerLog() const {
        QFile log(dir_.filePath(QStringLiteral("server.log")));
        if (!log.open(QIODevice::ReadOnly)) return QStringLiteral("(no messages)");
        const QString text = QString::fromLocal8Bit(log.readAll()).trimmed();
        return text.isEmpty() ? QStringLiteral("(no messages)") : text.right(400);
    }

    QTemporaryDir dir_;
    QProcessEnvironment env_;
    QProcess server_;
    QProcess recorder_;
    QByteArray address_;
    QString reason_;
    bool frozen_ = false;
    QByteArray pending_;
    QList<qint16> recorded_;
    int loudest_ = 0;
};

// The process's search variables set as an environment has them, and back as they were.
class SearchEnvironment {
public:
    explicit SearchEnvironment(const QProcessEnvironment& env) {
        for (const QString& name : SoundServer::SearchVariables()) {
            const QByteArray key = name.toLatin1();
            before_.emplace_back(key, qEnvironmentVariableIsSet(key.constData()) ? std::optional(qgetenv(key.constData())) : std::nullopt);
            if (env.contains(name))
                qputenv(key.constData(), QFile::encodeName(env.value(name)));
            else
                qunsetenv(key.constData());
        }
    }
    ~SearchEnvironment() {
        for (const auto& [key, value] : before_)
            if (value) qputenv(key.constData(), *value); else qunsetenv(key.constData());
    }

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> before_;
};

}  // namespace rvz::testing
