// The speaker mixer, in place of the system's mixer device: the mute and the volume of the
// desktop's default output, read from the sound server (PulseAudio, or PipeWire answering in its
// place), with a notice whenever either changes. Without a sound server nothing opens: the null
// mixer, whose controls are never found.
//
// Controls are named by their ids: kMuteControl and kVolumeControl. ControlChanged arrives on the
// window thread; the control is read afresh by ReadControl, which never waits for the server (it
// answers what the server last said). The connection lost, both controls are noticed as changed
// and can no longer be read; the server is looked for again while the mixer stays open, and once it
// is back and its default output read, both controls are noticed again.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

class QTimer;

namespace rvz::mixer {

inline constexpr int kMuteControl = 1;
inline constexpr int kVolumeControl = 2;

class Mixer : public QObject {
    Q_OBJECT

public:
    // Connects to the sound server and learns the default output's controls; false when there is
    // no server, or when it has not answered within sound::kReadyWaitMs (a server stopped or
    // wedged counts as none). A mixer already open stays open.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The id of the default output's control of a kind (kMuteControl or kVolumeControl), 0 when it
    // has none or the mixer is not open.
    virtual int FindControl(int kind) const = 0;
    // The control's value: the mute 1 on, 0 off; the volume 0 silent and above. False when it
    // cannot be read.
    virtual bool ReadControl(int id, std::int32_t& value) const = 0;

Q_SIGNALS:
    void ControlChanged(int id);
};

// The desktop's sound server through PulseAudio's client library.
class PulseMixer final : public Mixer {
    Q_OBJECT

public:
    PulseMixer();
    ~PulseMixer() override;
    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    int FindControl(int kind) const override;
    bool ReadControl(int id, std::int32_t& value) const override;

    // The connection to the server (mixer.cpp).
    struct Connection;
    // The connection's word, by way of the window thread's loop, that the server was lost or could
    // not be reached: it is tried again a while later.
    void ConnectionLost();

private:
    void Reconnect();

    Connection* connection_ = nullptr;
    QTimer* reconnect_ = nullptr;
};

// The program's mixer; tests install another (nullptr: the real one again).
Mixer& TheMixer();
void SetMixer(std::unique_ptr<Mixer> mixer);

}  // namespace rvz::mixer
