// Seam: the program's message box, until it is built. No window is shown: each box is recorded
// and answered at once, with the next of the answers a test has queued or else with the box's
// default answer.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace rvz {

int ShowMessage(const QString& message, int kind, const QString& button1, const QString& button2,
                const QString& button3, const QString& button4, int defaultAnswer, const QString& title);

struct ShownMessage {
    QString message;
    int kind = 0;
    QStringList buttons;
    int defaultAnswer = 0;
    QString title;
};

// The boxes shown so far and the answers queued for the next ones; tests clear them.
std::vector<ShownMessage>& ShownMessages();
std::deque<int>& QueuedMessageAnswers();

}  // namespace rvz
