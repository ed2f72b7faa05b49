// What online play said, as the core's sound neighbour heard it: "speaker:text" per utterance.
#pragma once

#include "core/neighbours.h"

#include <QStringList>

namespace rvz::testing {

class SpeechRecorder final : public SoundNeighbour {
public:
    QStringList said;
    void SpeakOut(int speaker, const QString& text) override { said << QStringLiteral("%1:%2").arg(speaker).arg(text); }
};

}  // namespace rvz::testing
