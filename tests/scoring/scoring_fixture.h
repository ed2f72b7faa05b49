// The scoring tests' fixture: the game fixture with Fred as the player, the scoreboard folder
// made, files written and read below the root, and the calls to the game flow recorded.
#pragma once

#include "support/call_record.h"
#include "core/state.h"
#include "platform/folders.h"
#include "scoring/neighbours.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace rvz::testing {

// The game flow as scoring calls it: every call noted; the end of the session finishes the
// program when the test says so.
class RecordedGameFlow final : public ScoringGameNeighbour {
public:
    std::vector<int> sessionEnds;
    QStringList calls;
    bool finishes = true;
    void EndSession(int mode) override {
        sessionEnds.push_back(mode);
        if (finishes) Core().ProgramFinished = true;
    }
    void StartRound(bool flag) override { calls << CallText("StartRound", flag); }
    void ReplicateGame(double seed) override { calls << CallText("ReplicateGame", seed); }
    void SetPlayStatus(int status) override { calls << CallText("SetPlayStatus", status); }
    void ShowStatusDisplay(int code) override { calls << CallText("ShowStatusDisplay", code); }
};

class ScoringTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Core().PlayerName = QStringLiteral("Fred");
        QDir().mkpath(Core().ScoreboardFolder);
        ScoringNeighbours().game = &gameFlow;
    }

    static QString InScores(const QString& name) { return folders::Join(Core().ScoreboardFolder, name); }
    static QString InWork(const QString& name) { return folders::Join(Core().WorkFolder, name); }
    static void WriteFile(const QString& path, const QByteArray& contents) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The names of the files in the scoreboard folder.
    static QStringList ScoreFolderFiles() { return QDir(Core().ScoreboardFolder).entryList(QDir::Files, QDir::Name); }

    RecordedGameFlow gameFlow;
};

}  // namespace rvz::testing
