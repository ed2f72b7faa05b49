// The scoring tests' fixture: the game fixture with Fred as the player, the scoreboard folder
// made, files written and read below the root, and the game flow's end of the session recorded.
#pragma once

#include "core/state.h"
#include "platform/folders.h"
#include "scoring/neighbours.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace rvz::testing {

// The game flow's end of the session as scoring calls it: noted, and the program finished when
// the test says so.
class RecordedSessionEnd final : public ScoringGameNeighbour {
public:
    std::vector<int> modes;
    bool finishes = true;
    void EndSession(int mode) override {
        modes.push_back(mode);
        if (finishes) Core().ProgramFinished = true;
    }
};

class ScoringTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Core().PlayerName = QStringLiteral("Fred");
        QDir().mkpath(Core().ScoreboardFolder);
        ScoringNeighbours().game = &sessionEnd;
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

    RecordedSessionEnd sessionEnd;
};

}  // namespace rvz::testing
