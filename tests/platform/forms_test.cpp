#include "platform/forms.h"

#include "platform/events.h"
#include "platform/menus.h"
#include "platform/screen.h"
#include "support/patience.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rvz {
namespace {

// A message box of the kind the game shows: a text, two buttons, the answer kept by the form.
class AskForm : public Form {
public:
    AskForm() {
        Yes.SetDefault(true);
        No.SetCancel(true);
        Yes.OnClick = [this] { Answer(1); };
        No.OnClick = [this] { Answer(2); };
    }
    void Answer(int a) {
        answer = a;
        Unload();
    }

    Label Text{*this, QStringLiteral("Save?")};
    CommandButton Yes{*this, QStringLiteral("&Yes")};
    CommandButton No{*this, QStringLiteral("&No")};
    int answer = 0;
    int loads = 0;
    int activations = 0;
    bool refuseUnload = false;
    std::vector<CloseReason> reasons;

protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    void Form_QueryUnload(bool& cancel, CloseReason reason) override {
        reasons.push_back(reason);
        cancel = refuseUnload;
    }
};

// A box that opens a second box from its own activation.
class InnerBox : public AskForm {};
class OuterBox : public AskForm {
protected:
    void Form_Activate() override {
        AskForm::Form_Activate();
        if (activations == 1) FormInstance<InnerBox>().Show(true);
    }
};

class MainLikeForm : public Form {
public:
    int activations = 0;
    int resizes = 0;

protected:
    void Form_Activate() override { ++activations; }
    void Form_Resize() override { ++resizes; }
};

// A window whose handlers let the event loop run, as the game's do when they speak: what runs
// meanwhile is the test's.
class YieldingForm : public Form {
public:
    YieldingForm() { Close.OnClick = [this] { Unload(); }; }
    CommandButton Close{*this, QStringLiteral("OK")};
    static inline std::function<void(YieldingForm&)> duringLoad;
    std::function<void()> duringActivate;
    int loads = 0;
    int activations = 0;
    // What the handler's hold said once the loop had run.
    bool standsAfterYield = true;
    bool shownAfterYield = true;

protected:
    void Form_Load() override {
        ++loads;
        if (duringLoad) duringLoad(*this);
    }
    void Form_Activate() override {
        ++activations;
        const FormHold self(*this);
        if (duringActivate) duringActivate();
        standsAfterYield = self.Stands();
        shownAfterYield = self.Shown();
    }
};

class FormsTest : public ::testing::Test {
protected:
    void TearDown() override {
        ClearModalAnswers();
        for (Form* f : LoadedForms()) {
            if (auto* ask = dynamic_cast<AskForm*>(f)) ask->refuseUnload = false;
        }
        UnloadAllForms();
        DoEvents();
    }
};

TEST_F(FormsTest, FirstReferenceLoadsAndUnloadMakesAFreshOne) {
    EXPECT_FALSE(FormLoaded<AskForm>());
    AskForm& first = FormInstance<AskForm>();
    EXPECT_TRUE(FormLoaded<AskForm>());
    EXPECT_EQ(first.loads, 1);
    EXPECT_EQ(&FormInstance<AskForm>(), &first);
    EXPECT_EQ(first.loads, 1);

    first.answer = 7;
    ASSERT_TRUE(first.Unload());
    EXPECT_FALSE(FormLoaded<AskForm>());
    AskForm& second = FormInstance<AskForm>();
    EXPECT_EQ(second.answer, 0);  // the design again, not what the last one was left with
    EXPECT_EQ(second.loads, 1);
}

TEST_F(FormsTest, ModalFormAnsweredByATimerReturnsItsAnswer) {
    AskForm& box = FormInstance<AskForm>();
    QPointer<AskForm> guard(&box);
    int depthInside = 0;
    QTimer::singleShot(20, [&] {
        depthInside = YieldDepth();
        guard->No.Click();
    });
    box.Show(true);
    // Show returned: the form was unloaded by its button and the answer is there.
    ASSERT_TRUE(guard);
    EXPECT_EQ(box.answer, 2);
    EXPECT_FALSE(box.IsLoaded());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(depthInside, 1);
    EXPECT_FALSE(FormLoaded<AskForm>());
}

TEST_F(FormsTest, TheModalHookAnswersTheNextModalFormsInOrder) {
    std::vector<int> seen;
    AnswerNextModal([&](Form& f) {
        seen.push_back(1);
        static_cast<AskForm&>(f).Yes.Click();
    });
    AnswerNextModal([&](Form& f) {
        seen.push_back(2);
        static_cast<AskForm&>(f).No.Click();
    });
    EXPECT_EQ(PendingModalAnswers(), 2);

    AskForm& a = FormInstance<AskForm>();
    a.Show(true);
    EXPECT_EQ(a.answer, 1);
    EXPECT_EQ(a.activations, 1);  // the answer comes once the form is up and activated
    DoEvents();
    AskForm& b = FormInstance<AskForm>();
    b.Show(true);
    EXPECT_EQ(b.answer, 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(PendingModalAnswers(), 0);

    // A standing answerer takes every modal form while nothing is queued.
    SetModalAnswerer([](Form& f) { static_cast<AskForm&>(f).Yes.Click(); });
    DoEvents();
    AskForm& c = FormInstance<AskForm>();
    c.Show(true);
    EXPECT_EQ(c.answer, 1);
}

TEST_F(FormsTest, AnAnswerWaitsUntilItsFormIsTheInnermostModalForm) {
    std::vector<QString> order;
    AnswerNextModal([&](Form& f) {
        order.push_back(QStringLiteral("outer"));
        static_cast<AskForm&>(f).Yes.Click();
    });
    AnswerNextModal([&](Form& f) {
        order.push_back(QStringLiteral("inner"));
        static_cast<AskForm&>(f).No.Click();
    });
    OuterBox& outer = FormInstance<OuterBox>();
    outer.Show(true);
    EXPECT_EQ(order, (std::vector<QString>{"inner", "outer"}));
    EXPECT_EQ(outer.answer, 1);
}

// The user closes a box while its activation yields (its speech): the close is a handler nested
// in that yield, and the box is unloaded there. The activation comes back to a box that is still in
// memory and learns from its hold that it no longer stands; the box is freed after.
TEST_F(FormsTest, AFormClosedWhileItsActivationYieldsIsFreedOnlyAfterIt) {
    YieldingForm& box = FormInstance<YieldingForm>();
    QPointer<YieldingForm> watch(&box);
    bool inMemoryAfterTheClose = false;
    box.duringActivate = [&] {
        QTimer::singleShot(0, &box.Close, [&box] { box.Close.Click(); });
        ASSERT_TRUE(WaitFor([&] { return watch.isNull() || !watch->IsLoaded(); }, testing::kPatienceMs));
        // Turns of the loop in which a form unloaded by the nested click would be freed.
        for (int turn = 0; turn < 3; ++turn) DoEvents();
        inMemoryAfterTheClose = !watch.isNull();
    };
    box.Show(true);
    ASSERT_TRUE(inMemoryAfterTheClose);
    EXPECT_FALSE(box.standsAfterYield);
    EXPECT_FALSE(box.shownAfterYield);
    EXPECT_FALSE(FormLoaded<YieldingForm>());
    // Done with: it is not shown or loaded again, and the next reference is a fresh form.
    box.Show(true);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.loads, 1);
    EXPECT_EQ(box.activations, 1);
    EXPECT_NE(&FormInstance<YieldingForm>(), watch.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// A form unloaded while its own load yields (the program's end, say): the reference that loaded it
// gets a form that stays in memory, is no longer loaded, and does not show.
TEST_F(FormsTest, AFormUnloadedWhileItsLoadYieldsIsNeitherShownNorLoadedAgain) {
    YieldingForm::duringLoad = [](YieldingForm& form) {
        QTimer::singleShot(0, &form, [&form] { form.Unload(); });
        for (int turn = 0; turn < 3; ++turn) DoEvents();
    };
    YieldingForm& form = FormInstance<YieldingForm>();
    YieldingForm::duringLoad = nullptr;
    QPointer<YieldingForm> watch(&form);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(FormLoaded<YieldingForm>());
    form.Show(true);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.loads, 1);
    EXPECT_EQ(form.activations, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// A hold knows its showing: a form of its own (not FormInstance's) unloaded and loaded again is
// another showing, which the hold made in the first does not take for its own.
TEST_F(FormsTest, AHoldTellsItsShowingFromALaterOne) {
    MainLikeForm form;
    form.Show();
    const FormHold hold(form);
    EXPECT_TRUE(hold.Shown());
    form.Hide();
    EXPECT_TRUE(hold.Stands());
    EXPECT_FALSE(hold.Shown());
    form.Unload();
    EXPECT_FALSE(hold.Stands());
    form.Show();
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_FALSE(hold.Stands());
    form.Unload();
}

TEST_F(FormsTest, UnloadCancelledByTheHandlerKeepsTheForm) {
    AskForm& box = FormInstance<AskForm>();
    box.Show();
    box.refuseUnload = true;
    EXPECT_FALSE(box.Unload());
    EXPECT_TRUE(box.IsLoaded());
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(FormLoaded<AskForm>());

    // The close box asks with the user's reason and is refused the same way.
    QCloseEvent close;
    QApplication::sendEvent(&box, &close);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.reasons, (std::vector<CloseReason>{CloseReason::Program, CloseReason::User}));

    box.refuseUnload = false;
    EXPECT_TRUE(box.Unload(CloseReason::SessionEnd));
    EXPECT_EQ(box.reasons.back(), CloseReason::SessionEnd);
}

TEST_F(FormsTest, ATimerFiresWhileAModalFormIsUp) {
    AskForm& box = FormInstance<AskForm>();
    QPointer<AskForm> guard(&box);
    Timer timer;
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 3 && guard) guard->Yes.Click();
    };
    timer.SetInterval(10);
    box.Show(true);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(box.answer, 1);
}

TEST_F(FormsTest, TheTimersOfAFormStopWhenItIsUnloaded) {
    AskForm& box = FormInstance<AskForm>();
    Timer onForm(&box);
    int ticks = 0;
    onForm.OnTimer = [&] { ++ticks; };
    onForm.SetInterval(5);
    box.Hide();  // a hidden form's timers go on
    EXPECT_TRUE(WaitFor([&] { return ticks > 0; }, 2000));
    box.Unload();
    EXPECT_FALSE(onForm.Enabled());
    const int before = ticks;
    Wait(30);
    EXPECT_EQ(ticks, before);
}

TEST_F(FormsTest, ShowingModallyAFormAlreadyShownIsAnError) {
    AskForm& box = FormInstance<AskForm>();
    box.Show();
    try {
        box.Show(true);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::FormAlreadyShown);
    }
}

TEST_F(FormsTest, TheWindowBelowIsActivatedAgainAfterAModalFormCloses) {
    MainLikeForm& main = FormInstance<MainLikeForm>();
    main.Show();
    EXPECT_EQ(main.activations, 1);
    EXPECT_EQ(ActiveForm(), &main);

    AnswerNextModal([](Form& f) { static_cast<AskForm&>(f).Yes.Click(); });
    FormInstance<AskForm>().Show(true);
    DoEvents();
    EXPECT_EQ(main.activations, 2);
    EXPECT_EQ(ActiveForm(), &main);
}

// The window system's word that the window below became active comes while a modal form is
// already up: the window below stays blocked, the modal form stays active, and the two windows
// do not hand the activation to and fro.
TEST_F(FormsTest, AWindowBelowAModalFormIsNotActivatedByTheWindowSystem) {
    MainLikeForm& main = FormInstance<MainLikeForm>();
    main.Show();
    AskForm& box = FormInstance<AskForm>();
    QTimer::singleShot(300, &box, [&box] { box.Yes.Click(); });
    box.Show(true);
    EXPECT_EQ(box.activations, 1);
    EXPECT_EQ(main.activations, 1) << "not while the box was up";
    DoEvents();
    EXPECT_EQ(ActiveForm(), &main);
    EXPECT_EQ(main.activations, 2) << "once the box closed";
}

TEST_F(FormsTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    for (const auto& [key, expected] : {std::pair{Qt::Key_Return, 1}, std::pair{Qt::Key_Escape, 2}}) {
        AskForm& box = FormInstance<AskForm>();
        box.Show();
        box.Text.SetFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&box, &press);
        EXPECT_EQ(box.answer, expected);
        DoEvents();
    }
}

TEST_F(FormsTest, TabOrderFollowsTabIndexAndTheFirstStopHasTheFocus) {
    AskForm& box = FormInstance<AskForm>();
    EXPECT_EQ(box.Text.TabIndex(), 0);
    EXPECT_EQ(box.Yes.TabIndex(), 1);
    EXPECT_EQ(box.No.TabIndex(), 2);
    box.No.SetTabIndex(0);
    EXPECT_EQ(box.No.TabIndex(), 0);
    EXPECT_EQ(box.Text.TabIndex(), 1);
    EXPECT_EQ(box.Yes.TabIndex(), 2);
    box.Show();
    EXPECT_TRUE(box.No.HasFocus());
}

// Wherever its owner placed it, a form comes on the screen inside the usable screen, its top-left
// corner first when it is larger; a form shown already is left where it is.
TEST_F(FormsTest, AFormComesOnTheScreenInsideTheWorkArea) {
    // A panel of 40 pixels on the left and one of 30 at the top.
    screen::UseScreen(QSize(1024, 768), QRect(40, 30, 984, 738));
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    struct Case {
        QRect placed;  // outer frame, pixels
        QPoint shown;
    };
    const Case cases[] = {
        {{-25, 100, 300, 200}, {40, 100}},     {{100, 10, 300, 200}, {100, 30}},
        {{900, 700, 300, 200}, {724, 568}},    {{200, 300, 300, 200}, {200, 300}},
        {{100, 100, 1200, 900}, {40, 30}},
        // Wholly beyond the screen: parked there on purpose.
        {{1025, 100, 300, 200}, {1025, 100}},
    };
    for (const Case& c : cases) {
        MainLikeForm& form = FormInstance<MainLikeForm>();
        form.SetBorderStyle(BorderStyle::FixedDialog);
        form.Move(c.placed.left() * tx, c.placed.top() * ty, c.placed.width() * tx, c.placed.height() * ty);
        form.Show();
        EXPECT_EQ(QPoint(form.Left() / tx, form.Top() / ty), c.shown) << c.placed.x() << ", " << c.placed.y();
        form.Move(-50 * tx, -50 * ty);
        EXPECT_EQ(form.Left(), -50 * tx) << "moved while shown: as asked";
        form.Unload();
    }
    screen::UseRealScreen();
}

// The tab order in reading order: row by row, left to right in a row, a frame's controls together
// where the frame stands; controls stacked in one place keep their order.
TEST_F(FormsTest, TheTabOrderCanFollowTheLayout) {
    AskForm& box = FormInstance<AskForm>();
    // Made in another order than they read.
    Frame right(box, QStringLiteral("Right"));
    CheckBox lower(right, QStringLiteral("lower"));
    CheckBox upper(right, QStringLiteral("upper"));
    CheckBox first(box, QStringLiteral("first"));
    CheckBox below(box, QStringLiteral("below"));
    TextBox stackedA(box), stackedB(box);
    right.Move(200, 10, 150, 100);
    lower.Move(10, 50, 100, 20);
    upper.Move(10, 20, 100, 20);
    first.Move(10, 10, 100, 20);
    below.Move(10, 40, 100, 20);  // beside the frame: the frame's row
    stackedA.Move(10, 150, 100, 20);
    stackedB.Move(10, 150, 100, 20);
    box.Yes.Move(10, 200, 80, 25);
    box.No.Move(100, 198, 80, 25);
    box.Text.Move(10, 300, 100, 20);
    box.OrderTabsByPlace();
    const std::vector<ControlBase*> expected = {&first, &below, &right, &upper, &lower, &stackedA, &stackedB,
                                                &box.Yes, &box.No, &box.Text};
    EXPECT_EQ(box.Controls(), expected);
}

TEST_F(FormsTest, OuterGeometryIsInTwipsAndTheInsideInPixels) {
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    ASSERT_GT(tx, 0);
    MainLikeForm& form = FormInstance<MainLikeForm>();
    form.SetBorderStyle(BorderStyle::FixedDialog);
    form.Move(100 * tx, 50 * ty, 300 * tx, 200 * ty);
    EXPECT_EQ(form.Left(), 100 * tx);
    EXPECT_EQ(form.Top(), 50 * ty);
    EXPECT_EQ(form.Width(), 300 * tx);
    EXPECT_EQ(form.Height(), 200 * ty);
    const QMargins nc = form.NonClient();
    EXPECT_EQ(form.ScaleWidth(), 300 - nc.left() - nc.right());
    EXPECT_EQ(form.ScaleHeight(), 200 - nc.top() - nc.bottom());

    // A menu bar takes its height from the inside, not from the outer size.
    Menu game(form, QStringLiteral("&Game"));
    Menu deal(game, QStringLiteral("&Deal"));
    EXPECT_EQ(form.Height(), 200 * ty);
    EXPECT_EQ(form.ScaleHeight(), 200 - form.NonClient().top() - nc.bottom());
    EXPECT_LT(form.ScaleHeight(), 200 - nc.top() - nc.bottom());
}

TEST_F(FormsTest, AFixedDialogHasOnlyTheCloseButton) {
    MainLikeForm& form = FormInstance<MainLikeForm>();
    for (const BorderStyle style : {BorderStyle::FixedDialog, BorderStyle::FixedToolWindow}) {
        form.SetBorderStyle(style);
        form.SetTopmost(true);
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_EQ(form.windowType(), Qt::Dialog);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        form.SetTopmost(false);
    }
    form.SetBorderStyle(BorderStyle::Sizable);
    EXPECT_EQ(form.windowType(), Qt::Window);
}

TEST_F(FormsTest, MinimisingAndRestoringRaiseResizeAndBringToFrontRestores) {
    MainLikeForm& form = FormInstance<MainLikeForm>();
    form.Show();
    form.SetTopmost(true);
    EXPECT_TRUE(form.Topmost());
    EXPECT_TRUE(form.isVisible());
    const int before = form.resizes;
    form.SetWindowState(WindowState::Minimized);
    EXPECT_EQ(form.GetWindowState(), WindowState::Minimized);
    EXPECT_GT(form.resizes, before);
    const int minimised = form.resizes;
    form.BringToFront();
    EXPECT_EQ(form.GetWindowState(), WindowState::Normal);
    EXPECT_GT(form.resizes, minimised);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormsTest, MenusRaiseClickAndKeepTheirState) {
    MainLikeForm& form = FormInstance<MainLikeForm>();
    Menu game(form, QStringLiteral("&Game"));
    ControlArray<Menu> players(1, 3, game, QStringLiteral("player"));
    Menu separator(game, QStringLiteral("-"));
    std::vector<int> clicked;
    players.ForEach([&](Menu& m) { m.OnClick = [&clicked, &m] { clicked.push_back(m.Index()); }; });
    players[2].SetCaption(QStringLiteral("Switch To \"Fred\""));
    players[2].Click();
    players[3].SetEnabled(false);
    players[3].Click();
    EXPECT_EQ(clicked, (std::vector<int>{2}));
    EXPECT_EQ(players[2].Caption(), QStringLiteral("Switch To \"Fred\""));
    EXPECT_TRUE(separator.Action().isSeparator());
    players[1].SetChecked(true);
    EXPECT_TRUE(players[1].Checked());
    try {
        (void)players[4];
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::NoSuchControl);
    }
}

}  // namespace
}  // namespace rvz
