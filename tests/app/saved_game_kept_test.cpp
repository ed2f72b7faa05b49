// The player's saved game where nothing has read it yet: mid-way through a player change (the
// arriving player named, the game not yet read) and through a whole run in safe mode (which leaves
// it for the next normal start). An end of the program at those moments, a switch, Game > Exit and
// Player > Save Scoreboard leave it as it stands, and the next normal start resumes it.
#include "app/program_fixture.h"
#include "core/dialog.h"
#include "core/startup.h"
#include "saved/backups.h"
#include "audio/state.h"
#include "support/sound_server.h"
#include "ui/menu_bar.h"

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace rvz {
namespace {

const QString kTurns = QStringLiteral("data/Farrowdale Games/Turn Data");

class SavedGameKept : public ProgramTest {
protected:
    // Each player with a round just begun in the saved game and a scoreboard of no rounds; the
    // start takes `first`.
    void SeedRounds(const QStringList& players, const QString& first) {
        Core().ScoreboardFolder = Root().File(kScoresFolder);
        QDir().mkpath(Core().ScoreboardFolder);
        SeedKnownPlayer();
        for (const QString& name : players) {
            Core().PlayerName = name;
            Root().Write(kScoresFolder + QLatin1Char('/') + name.toLower() + QStringLiteral(".psb"), "-1,-1,-1,-1,-1,-1\r\n");
            DealRoundJustBegun();
            WriteBackup(kSavedGameKind);
            const QString section = kProgramKey + QLatin1Char('\\') + name;
            registry::WriteText(section, QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0"));
            registry::WriteText(section, QStringLiteral("MusicEnabled"), QStringLiteral("2"));
            registry::WriteText(section, QStringLiteral("AutoPlaySpeed"), OwnSpeed(name));
        }
        registry::WriteText(kProgramKey, QStringLiteral("LastPlayer"), first);
        ResetGame();
        ResetCore();
    }

    // The players' files: the scoreboards and saved games, and the turn files, by their paths in
    // the root.
    QMap<QString, QByteArray> PlayersFiles() {
        QMap<QString, QByteArray> files;
        for (const QString& folder : {kScoresFolder, kTurns})
            for (const QString& name : QDir(Root().File(folder)).entryList({QStringLiteral("*.psb"), QStringLiteral("*.psk"), QStringLiteral("*.pnt")}, QDir::Files))
                files.insert(folder + QLatin1Char('/') + name, Root().Read(folder + QLatin1Char('/') + name));
        return files;
    }

    // The boxes of a start answered: after an abnormal end "Safe" or "Normal", every other box as
    // its close box answers it. Their titles are kept.
    void AnswerBoxes(bool safe) {
        titles.clear();
        SetModalAnswerer([this, safe](Form& form) {
            titles << form.Caption();
            if (auto* dialog = dynamic_cast<Dialog*>(&form); dialog && dialog->Command1[1].Caption() == QLatin1String("Safe")) {
                dialog->Command1[safe ? 1 : 2].Click();
                return;
            }
            form.Unload(CloseReason::User);
        });
    }

    // The program started here again on the files given, after a normal end: the player named
    // resumes the round just begun that the saved game holds.
    void ExpectTheNextStartResumes(const QMap<QString, QByteArray>& files, const QString& player) {
        SCOPED_TRACE("the next start as " + player.toStdString());
        TearDown();
        SetUp();
        for (auto f = files.begin(); f != files.end(); ++f) Root().Write(f.key(), f.value());
        SeedKnownPlayer();
        registry::WriteText(kProgramKey + QLatin1Char('\\') + player, QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0"));
        registry::WriteText(kProgramKey, QStringLiteral("LastPlayer"), player);
        registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
        AnswerBoxes(false);
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        EXPECT_EQ(Core().PlayerName, player);
        EXPECT_EQ(Core().ResumeResult, kBackupRestored) << titles.join(u'|').toStdString();
        EXPECT_FALSE(Game().NoRoundInPlay);
        EXPECT_EQ(Game().PlayerCardCount, 12);
        EXPECT_EQ(Game().StockPointer, 25);
    }

    // A preference each player holds a value of his own of, to tell whose preferences a section holds.
    static QString OwnSpeed(const QString& player) {
        return player == QLatin1String("Alice") ? QStringLiteral("1500") : QStringLiteral("500");
    }
    static QString Section(const QString& player) { return kProgramKey + QLatin1Char('\\') + player; }

    // The registry as an end of the program leaves it, `owner` the player it ended as: "LastPlayer"
    // names him, his section holds the window's place and his "-PreSafe" copy his own preferences
    // (or, `copyTaken` false, is still none); the other player's section and copy are as they
    // were, and each section keeps its player's own preferences.
    void ExpectTheRegistryEndedAs(const QString& owner, const QString& other, bool copyTaken) {
        EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastPlayer")), owner);
        if (copyTaken) {
            EXPECT_EQ(Stored(Section(owner) + QStringLiteral("-PreSafe"), QStringLiteral("AutoPlaySpeed")), OwnSpeed(owner))
                << "the copy holds " << owner.toStdString() << "'s preferences";
            EXPECT_EQ(Stored(Section(owner) + QStringLiteral("-PreSafe"), QStringLiteral("PreSafeActive")), QStringLiteral("0"));
        } else {
            EXPECT_TRUE(registry::ValueNames(Section(owner) + QStringLiteral("-PreSafe")).isEmpty()) << "no copy of half-read preferences";
        }
        EXPECT_FALSE(Stored(Section(owner), QStringLiteral("LastMainLeft")).isEmpty()) << "the window's place";
        EXPECT_TRUE(registry::ValueNames(Section(other) + QStringLiteral("-PreSafe")).isEmpty())
            << other.toStdString() << "'s copy: " << registry::ValueNames(Section(other) + QStringLiteral("-PreSafe")).join(u',').toStdString();
        EXPECT_TRUE(Stored(Section(other), QStringLiteral("LastMainLeft")).isEmpty()) << other.toStdString() << "'s window place";
        for (const QString& player : {owner, other})
            EXPECT_EQ(Stored(Section(player), QStringLiteral("AutoPlaySpeed")), OwnSpeed(player)) << player.toStdString() << "'s section";
    }

    Menu* SwitchTo(const QString& name) {
        Menu* item = nullptr;
        window->menus.menuplayname.ForEach([&](Menu& m) {
            if (m.Visible() && m.Caption() == QStringLiteral("Switch To \"%1\"").arg(name)) item = &m;
        });
        return item;
    }

    QStringList titles;
};

// "Switch To" a player whose round is in the saved game, the program ended at each step of the
// switch (the departing player's game settled, the farewell remark; the arriving one named, his
// preferences not yet read, while the switch waits for silence; his preferences half read; his
// game read) by the window's close or the desktop's: each player's files and the registry are as
// they were before the switch or as the switch leaves them, and the next start as either player
// resumes that player's round. Until the arriving player's preferences are read the end is the
// departing player's: his window place, his preferences' copy (none of preferences half read) and
// "LastPlayer"; after that the arriving one's.
TEST_F(SavedGameKept, AnEndAtEachStepOfASwitchKeepsBothPlayersGames) {
    testing::SoundServer server;
    if (!server.Running()) GTEST_SKIP() << server.Reason().toStdString();
    // The remarks of the switch take their time, as speech does: the switch waits for them in the
    // event loop, where the end comes.
    const SpeakingThrough speaking(server.Address(), 200);
    const QString departing = QStringLiteral("Alice");
    const QString arriving = QStringLiteral("Player");
    const auto arrivingPrefsRead = [&] { return Prefs().AutoPlaySpeed == OwnSpeed(arriving).toInt(); };
    const struct Step {
        const char* name;
        std::function<bool()> reached;
        bool endsAsArriving;
        bool copyTaken = true;
    } steps[] = {
        {"the departing player's game settled, the farewell remark",
         [&] { return Core().PlayerName == departing && SavedGameWaitsUnread() && Game().NoRoundInPlay; }, false},
        {"the arriving player named, his preferences not read",
         [&] { return Core().PlayerName == arriving && Game().NoRoundInPlay && !arrivingPrefsRead(); }, false},
        {"the arriving player's preferences half read (the reading yields)",
         [&] { return Core().PlayerName == arriving && arrivingPrefsRead() && !Core().DepartingPlayer.isEmpty(); }, false, false},
        {"the arriving player's game read",
         [&] { return Core().PlayerName == arriving && !Game().NoRoundInPlay && arrivingPrefsRead(); }, true},
    };
    for (const Step& step : steps) {
        for (const CloseReason reason : {CloseReason::User, CloseReason::SessionEnd}) {
            SCOPED_TRACE(std::string(step.name) + (reason == CloseReason::User ? ", the window's close" : ", the desktop's close"));
            TearDown();
            SetUp();
            SeedRounds({departing, arriving}, departing);
            const QMap<QString, QByteArray> before = PlayersFiles();
            AnswerBoxes(false);
            StartHere();
            ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
            ASSERT_EQ(Core().PlayerName, departing);
            ASSERT_FALSE(Game().NoRoundInPlay);
            ASSERT_GT(Audio().SpeechData.SpeechModeType, 0) << "the game speaks";
            ASSERT_EQ(Prefs().AutoPlaySpeed, OwnSpeed(departing).toInt());

            // The files as the program's end leaves them: the process ends there.
            QMap<QString, QByteArray> atTheEnd;
            SetProcessEnder([&](int code) {
                ended.push_back(code);
                if (!atTheEnd.isEmpty()) return;
                atTheEnd = PlayersFiles();
                const QString owner = step.endsAsArriving ? arriving : departing;
                ExpectTheRegistryEndedAs(owner, owner == arriving ? departing : arriving, step.copyTaken);
            });
            bool closed = false;
            QTimer watch;
            watch.setInterval(0);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (closed || !step.reached()) return;
                closed = true;
                window->Unload(reason);
            });
            Menu* item = SwitchTo(arriving);
            ASSERT_NE(item, nullptr);
            watch.start();
            item->Click();
            watch.stop();
            ASSERT_TRUE(closed) << "the step came";
            ASSERT_FALSE(ended.empty());
            ASSERT_FALSE(atTheEnd.isEmpty());
            const QString arrivingGame = kScoresFolder + QLatin1Char('/') + arriving.toLower() + QStringLiteral(".psk");
            if (!step.endsAsArriving) {
                EXPECT_EQ(atTheEnd.value(arrivingGame), before.value(arrivingGame)) << "the arriving player's game, unread";
            }
            ASSERT_NO_FATAL_FAILURE(ExpectTheNextStartResumes(atTheEnd, arriving));
            ASSERT_NO_FATAL_FAILURE(ExpectTheNextStartResumes(atTheEnd, departing));
        }
    }
}

// A start in safe mode leaves the saved game unread, the table waiting at the start button. Every
// end of that run and every switch keeps it, and so does a switch back to its player (who is not
// resumed either, as at the start) and Player > Save Scoreboard before a deal: the next normal
// start resumes it.
TEST_F(SavedGameKept, SafeModeKeepsTheGameItDidNotReadForTheNextNormalStart) {
    const QString saved = kScoresFolder + QStringLiteral("/player.psk");
    const struct Case {
        const char* name;
        std::function<void()> then;
    } cases[] = {
        {"Game > Exit", [this] { window->menus.MenuQuit.Click(); }},
        {"the window's close", [this] { window->Unload(CloseReason::User); }},
        {"the desktop's close", [this] { window->Unload(CloseReason::SessionEnd); }},
        {"a switch to Alice, then Game > Exit",
         [this] {
             Menu* item = SwitchTo(QStringLiteral("Alice"));
             ASSERT_NE(item, nullptr);
             item->Click();
             ASSERT_EQ(Core().PlayerName, QStringLiteral("Alice"));
             EXPECT_TRUE(Game().NoRoundInPlay) << "safe mode resumes no game at a switch either";
             window->menus.MenuQuit.Click();
         }},
        {"a switch to Alice and back, then the window's close",
         [this] {
             for (const char* name : {"Alice", "Player"}) {
                 Menu* item = SwitchTo(QLatin1String(name));
                 ASSERT_NE(item, nullptr);
                 item->Click();
                 ASSERT_EQ(Core().PlayerName, QLatin1String(name));
                 EXPECT_TRUE(Game().NoRoundInPlay) << name << " waits at the start button";
                 EXPECT_TRUE(TableLayout().AwaitingStartClick) << name;
             }
             window->Unload(CloseReason::User);
         }},
        {"Player > Save Scoreboard, then the desktop's close",
         [this] {
             window->menus.menuSaveScoreboard.Click();
             window->Unload(CloseReason::SessionEnd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SeedRounds({QStringLiteral("Alice"), QStringLiteral("Player")}, QStringLiteral("Player"));
        const QMap<QString, QByteArray> before = PlayersFiles();
        registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("0"));
        AnswerBoxes(true);
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        ASSERT_TRUE(Prefs().SafeModeActive);
        ASSERT_TRUE(Game().NoRoundInPlay) << "safe mode resumes no game";
        ASSERT_TRUE(SavedGameWaitsUnread());

        QMap<QString, QByteArray> atTheEnd;
        SetProcessEnder([&](int code) {
            ended.push_back(code);
            if (atTheEnd.isEmpty()) atTheEnd = PlayersFiles();
        });
        c.then();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(ended.empty()) << "the program ended";
        EXPECT_EQ(atTheEnd.value(saved), before.value(saved)) << "the saved game as it was";
        EXPECT_EQ(atTheEnd.value(kScoresFolder + QStringLiteral("/alice.psk")), before.value(kScoresFolder + QStringLiteral("/alice.psk")));
        ASSERT_NO_FATAL_FAILURE(ExpectTheNextStartResumes(atTheEnd, QStringLiteral("Player")));
        ASSERT_NO_FATAL_FAILURE(ExpectTheNextStartResumes(atTheEnd, QStringLiteral("Alice")));
    }
}

}  // namespace
}  // namespace rvz
