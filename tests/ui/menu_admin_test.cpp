// The Admin menu: its opening, the knock prompt, the diagnostic file, the preferences' backup,
// speech training and the speech-recognition check.

#include "command_fixture.h"

#include "audio/state.h"
#include "core/state.h"
#include "platform/registry.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "ui/menu_admin.h"

#include <QDir>
#include <QFile>

namespace rvz::testing {
namespace {

// Runs the menu as the player "Bob", whose name is also the section his stored settings are read
// from.
class AdminMenuTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        Core().PlayerName = QStringLiteral("Bob");
    }
    // Shown and hidden are not each other's opposite: if the item and its divider ever disagree,
    // both functions return false and either expectation fails.
    bool KnockItemShown() const { return window->menureknock.Visible() && window->menureknockdiv.Visible(); }
    bool KnockItemHidden() const { return !window->menureknock.Visible() && !window->menureknockdiv.Visible(); }
};

TEST_F(AdminMenuTest, OpeningBlocksTheCommandsWhileTheProgramIsBusy) {
    struct Case {
        bool inDoEvents, mustWait, autoActive;
    };
    // Set once, before the first opening, and checked after the last.
    Audio().HeardWordCount = 2;
    // First no flag, then each flag alone, so that a flag the opening ignored would fail in its
    // own pass.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        Core().InDoEvents = c.inDoEvents;
        Core().MustWait = c.mustWait;
        AutoState().AutoActive = c.autoActive;
        window->menuadmin.Click();
        EXPECT_EQ(Core().MenuCommandsBlocked, c.inDoEvents || c.mustWait || c.autoActive);
    }
    EXPECT_EQ(Audio().HeardWordCount, 0) << "a voice command in progress is forgotten";
}

TEST_F(AdminMenuTest, TheKnockPromptShowsOnlyWhileDeclinedAndAQuestionIsLeftToAsk) {
    CheckAdminMenu();
    EXPECT_TRUE(KnockItemHidden()) << "nothing stored";
    // Stored under the player's name: true means that he declined the prompt, which is what brings
    // up the item to reinstate it.
    IniWrite(QStringLiteral("Bob"), QStringLiteral("NoKnockPrompt"), true, 99);
    CheckAdminMenu();
    EXPECT_TRUE(KnockItemShown());
    for (bool* option : {&Prefs().AutoKnock, &Prefs().NoKnock}) {
        *option = true;
        // Each option alone must hide the item although the stored answer is still true. The
        // option is cleared again at the end of the pass, so the next one is tested by itself.
        CheckmenuReknock();
        EXPECT_TRUE(KnockItemHidden()) << "whatever \"NoKnockPrompt\" holds";
        *option = false;
    }
    // Another player's answer from the next check on.
    Core().PlayerName = QStringLiteral("Ann");
    // Nothing is stored for "Ann", so Bob's answer must not carry over to her.
    CheckAdminMenu();
    EXPECT_TRUE(KnockItemHidden());
}

TEST_F(AdminMenuTest, ReinstatingTheKnockPromptStoresFalseAndHidesTheItem) {
    IniWrite(QStringLiteral("Bob"), QStringLiteral("NoKnockPrompt"), true, 99);
    // Brings the item up first, so that the hiding checked at the end is the work of the click.
    CheckmenuReknock();
    // No busy test.
    Core().MenuCommandsBlocked = true;
    window->menureknock.Click();
    // Stored as the store keeps a false yes/no value.
    EXPECT_EQ(IniReadString(QStringLiteral("Bob"), QStringLiteral("NoKnockPrompt"), {}), QStringLiteral("0"));
    EXPECT_TRUE(KnockItemHidden());
}

TEST_F(AdminMenuTest, TheDiagnosticFileIsAlwaysPindiagInTheScoreboardFolder) {
    // A path unlike the expected one, so that the comparison after the click shows that the click
    // replaced it.
    Core().DiagFilePath = QStringLiteral("/elsewhere/other.txt");
    // The question closed: "No".
    QueuedWindowAnswers().push_back([](Form& form) { form.Unload(CloseReason::User); });
    window->menus.menudiag.Click();
    EXPECT_EQ(Core().DiagFilePath, Core().ScoreboardFolder + QStringLiteral("/pindiag.txt"));

    Core().DiagFilePath = QStringLiteral("/elsewhere/other.txt");
    Core().MenuCommandsBlocked = true;
    // No answer is queued this time: the refusal has to come before the question is asked.
    window->menus.menudiag.Click();
    EXPECT_EQ(Core().DiagFilePath, QStringLiteral("/elsewhere/other.txt")) << "refused while blocked";
}

TEST_F(AdminMenuTest, ThePreferencesBackupIsWrittenUnlessBlocked) {
    // The backup goes into this folder, so it must exist before the item is clicked.
    QDir().mkpath(Core().ScoreboardFolder);
    const QString backup = Core().ScoreboardFolder + QStringLiteral("/fdgprefs.reg");
    // The blocked click comes first, while there is no backup yet; after a successful one the
    // file's existence would say nothing.
    Core().MenuCommandsBlocked = true;
    window->menus.menuprefback.Click();
    EXPECT_FALSE(QFile::exists(backup));
    Core().MenuCommandsBlocked = false;
    window->menus.menuprefback.Click();
    EXPECT_TRUE(QFile::exists(backup));
    // Stops the test here if no message came, since back() on an empty list is undefined.
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages().back().title, QStringLiteral("Preference Backup"));
}

TEST_F(AdminMenuTest, SpeechTrainingSaysTheRecogniserHasNone) {
    window->menuspeechtrain.SetVisible(true);  // voice commands listen
    // The box is expected in spite of this flag: the item does not heed the block.
    Core().MenuCommandsBlocked = true;
    // Queued ahead of the click, which brings up the system box.
    AnswerSystemBox(true);
    window->menuspeechtrain.Click();
    ASSERT_EQ(SystemBoxes().size(), 1u);
    EXPECT_EQ(SystemBoxes()[0].text, QStringLiteral("User Speech Training is not available."));
}

TEST_F(AdminMenuTest, TheSpeechRecognitionCheckIsReinstatedOnYesOnly) {
    const QString maker = QStringLiteral("Software\\Farrowdale Games");
    registry::WriteText(maker, QStringLiteral("CheckSprec"), QStringLiteral("3"));
    ShowSpeechRecCheckItem();
    EXPECT_TRUE(window->menuspreccheck.Visible() && window->dumspeechin.Visible());

    // Answer 2 declines: the stored "3" must survive and no confirmation may follow.
    QueuedMessageAnswers() = {2};
    window->menuspreccheck.Click();
    ASSERT_EQ(ShownMessages().size(), 1u) << "no second box";
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Do you wish to reinstate Speech Recognition detection on this system?"));
    EXPECT_EQ(ShownMessages()[0].kind, 3);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Speech System Recognition"));
    EXPECT_EQ(registry::ReadText(maker, QStringLiteral("CheckSprec")), QStringLiteral("3"));

    // "Yes", twice in a run: asked and written each time; the item stays.
    for (int i = 0; i < 2; ++i) {
        // Put back to "3" in each pass, so that the "0" read after the second click cannot be left
        // over from the first.
        registry::WriteText(maker, QStringLiteral("CheckSprec"), QStringLiteral("3"));
        // Two answers, one for the question and one for the confirmation that follows a "Yes".
        QueuedMessageAnswers() = {1, 1};
        window->menuspreccheck.Click();
        EXPECT_EQ(registry::ReadText(maker, QStringLiteral("CheckSprec")), QStringLiteral("0"));
        EXPECT_EQ(ShownMessages().back().message, QStringLiteral("Detection is reinstated for when you next run this program."));
    }
    // One box from the "No" and two from each of the two "Yes" passes: 1 + 2 * 2 = 5.
    EXPECT_EQ(ShownMessages().size(), 5u);
    EXPECT_TRUE(window->menuspreccheck.Visible());
}

}  // namespace
}  // namespace rvz::testing
