// The program ended with the preferences window still up after an Apply of another pack or basis:
// by the desktop's close, or killed. The Apply gave the round in play up, as the Dealing page's
// note says and as OK would have: the next start resumes no round dealt under the old rules and
// sets nothing of the game's own writing aside as damaged; it plays under the rules applied.
#include "app/program_fixture.h"
#include "core/dialog.h"
#include "core/shutdown.h"
#include "support/qstring_print.h"
#include "ui/config.h"
#include "ui/menu_preferences.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rvz {
namespace {

const QString kPlayerSection = kProgramKey + QStringLiteral("\\Player");
const QString kSafeModeTitle = QStringLiteral("Zodazoda & Ruvuduz - Abnormal Termination Detected");
constexpr int kDealingPage = 4;

class AppliedRulesEnd : public ProgramTest {
protected:
    // The game's files below the root (its settings among them) kept aside, as the end leaves them.
    void KeepFiles() {
        kept = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(kept->isValid());
        for (const char* home : {"data", "documents", "config"})
            CopyFolder(Root().File(QLatin1String(home)), kept->filePath(QLatin1String(home)));
    }
    // The program started again on the files kept; the boxes of the start answered ("Normal" after
    // an abnormal end, every other one as its close box answers it), their titles noted.
    void StartAgain() {
        TearDown();
        SetUp();
        for (const char* home : {"data", "documents", "config"})
            CopyFolder(kept->filePath(QLatin1String(home)), Root().File(QLatin1String(home)));
        titles.clear();
        SetModalAnswerer([this](Form& form) {
            titles << form.Caption();
            if (auto* dialog = dynamic_cast<Dialog*>(&form); dialog && dialog->Command1[1].Caption() == QLatin1String("Safe")) {
                dialog->Command1[2].Click();
                return;
            }
            form.Unload(CloseReason::User);
        });
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    }
    QStringList SetAside() {
        return QDir(InScores({})).entryList({QStringLiteral("*.damaged-*")}, QDir::AllEntries | QDir::System | QDir::Hidden);
    }

    std::unique_ptr<QTemporaryDir> kept;
    QStringList titles;
};

TEST_F(AppliedRulesEnd, TheNextStartPlaysTheAppliedRulesAndSetsNothingAside) {
    enum class End { DesktopsClose, Kill };
    const struct {
        const char* name;
        const char* basis;  // the player's basis before
        std::function<void(Config&)> change;
        bool stock64;  // the pack in force after
        int basisAfter;
    } changes[] = {
        {"the 64-card pack ticked", "0", [](Config& c) { c.optnum[34].SetValue(1); }, true, 0},
        {"a binokel round, the basis rovavuzi", "2", [](Config& c) { c.optGameType[0].SetValue(true); }, false, 0},
        {"a rovavuzi round, the basis binokel", "0", [](Config& c) { c.optGameType[2].SetValue(true); }, false, 2},
    };
    for (const auto& change : changes) {
        for (const End end : {End::DesktopsClose, End::Kill}) {
            SCOPED_TRACE(std::string(change.name) + (end == End::Kill ? ", killed" : ", the desktop's close"));
            TearDown();
            SetUp();
            kept.reset();
            SeedRoundInPlay();
            registry::WriteText(kPlayerSection, QStringLiteral("AutoRestore"), QStringLiteral("-1"));
            registry::WriteText(kPlayerSection, QStringLiteral("GameType"), QString::fromLatin1(change.basis));
            registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
            StartHere();
            ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
            ASSERT_TRUE(Core().ResumingGame) << "the round resumed";
            ended.clear();

            // Apply, and the end with the window still up.
            AnswerNextModal([this, &change, end](Form& form) {
                auto& config = dynamic_cast<Config&>(form);
                change.change(config);
                config.cmdApply_Click();
                if (end == End::DesktopsClose) {
                    bool cancel = false;
                    MainForm_QueryUnload(cancel, CloseReason::SessionEnd);
                    ASSERT_EQ(ended, std::vector<int>{0}) << "the program has ended";
                }
                KeepFiles();
                config.Hide();
            });
            OpenPreferencesPage(kDealingPage);
            ASSERT_TRUE(kept) << "the window came up";

            StartAgain();
            EXPECT_EQ(titles, end == End::Kill ? QStringList{kSafeModeTitle} : QStringList{});
            EXPECT_TRUE(SetAside().isEmpty()) << SetAside().join(u'|').toStdString();
            EXPECT_FALSE(Core().ResumingGame) << "no round of the old rules resumed";
            EXPECT_EQ(Prefs().Stock64, change.stock64) << "the rules applied";
            EXPECT_EQ(Prefs().GameType, change.basisAfter);
            if (!Game().NoRoundInPlay) {
                EXPECT_EQ(Game().DeckSize, change.stock64 ? 64 : 48) << "a round dealt under them";
            }
        }
    }
}

}  // namespace
}  // namespace rvz
