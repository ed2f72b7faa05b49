#include "core/message_box.h"

#include "core/dialog.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_layout.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/system.h"
#include "core/waiting.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/fonts.h"
#include "platform/pointer.h"
#include "platform/screen.h"

#include <QApplication>
#include <QImage>

#include <algorithm>

namespace rvz {

namespace {

const QString kTutorialTitle = QStringLiteral("Zodazoda & Ruvuduz Tutorial");
const QString kOverviewTitle = QStringLiteral("Zodazoda & Ruvuduz Overview");
const QString kMusicTitle = QStringLiteral("Music Status");
const QString kAreYouSure = QStringLiteral("Are You Sure?");
constexpr int kNoAnswer = -998;
// How often a box of the start comes back when it left the screen unanswered.
constexpr int kStartBoxReturns = 5;

// What a spoken text says: "Are You Sure?" becomes one of the remarks for it.
QString Spoken(const QString& text) {
    if (text == kAreYouSure) return Neighbours().sound->GetRandomText(11 + Core().RemarkGroupOffset);
    return text;
}

// The font a window manager draws titles in: the desktop's own, in bold, as most themes have it.
QFont TitleBarFont() {
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

// What a title bar holds beside the title: the frame at both ends, the window's icon and the
// buttons (the close button of a dialog, and a spare), each about as wide as the bar is high.
int TitleBarRoom() { return 2 * screen::FixedFrame() + 3 * screen::CaptionHeight(); }

}  // namespace

int TitleBarWidth(const QString& title) { return fonts::TextWidth(TitleBarFont(), title) + TitleBarRoom(); }

namespace {

void PlaceBox(Dialog& d, const MessageLayout& layout, const QString& firstText, const QString& button3, int kind) {
    const CoreState& s = Core();
    const NeighbourSet& n = Neighbours();
    Form* main = n.mainWindow->MainForm();
    int left = 0;
    int top = 0;
    if (!main || !main->isVisible()) {
        left = (screen::Width() * s.TwipsPerPixelX - layout.widthTwips) / 2;
        top = (screen::Height() * s.TwipsPerPixelY - layout.heightTwips) / 2;
    } else {
        left = main->Left() + (main->Width() - layout.widthTwips) / 2;
        top = main->Top() + 10 * s.TwipsPerPixelY + (main->Height() - layout.heightTwips) / 2;
        const AutoModeNeighbour& a = *n.autoModes;
        if (kind == 0 && button3 == QLatin1String("Next >>") && a.TutorialNarration() == 0 && a.TutorialMode()) {
            // Out of the way of the cards in play.
            const GameFlowNeighbour& g = *n.gameFlow;
            const int played = g.PlayedCount();
            const int deck = g.DeckSize();
            const int flushRight = main->Left() + main->Width() - layout.widthTwips;
            if (g.PlayPhase() == 2 && played * 2 != deck && played < deck) {
                top = main->Top() + (screen::MenuBarHeight() + screen::CaptionHeight()) * s.TwipsPerPixelY;
                left = flushRight;
            } else if (played != 2 * (g.PlayerTricks() + g.OpponentTricks()) && played > 0 && played != deck) {
                left = flushRight;
                if (!firstText.contains(QLatin1String("exchanged a")) && !firstText.contains(QLatin1String("melded a")))
                    top = main->Top() + screen::MenuBarHeight() * s.TwipsPerPixelY;
            }
        }
    }
    d.Move(left, top, layout.widthTwips, layout.heightTwips);
}

void Apply(Dialog& d, const MessageLayout& layout, const QFont& font) {
    auto place = [](ControlBase& c, const Box& b) {
        c.Move(static_cast<int>(RoundHalfEven(b.left)), static_cast<int>(RoundHalfEven(b.top)),
               static_cast<int>(RoundHalfEven(b.width)), static_cast<int>(RoundHalfEven(b.height)));
    };
    d.setFont(font);
    for (int i = 0; i <= 1; ++i) {
        d.Label1[i].SetAutoSize(false);
        d.Label1[i].SetFont(font);
    }
    place(d.Label1[0], layout.label1);
    place(d.Label1[1], layout.label2);
    d.Label1[1].SetVisible(layout.label2Visible);
    place(d.Image2, layout.picture);
    d.Image2.SetVisible(layout.pictureVisible);
    for (int i = 0; i <= 3; ++i) {
        place(d.Command1[i], layout.buttons[i]);
        d.Command1[i].SetVisible(layout.buttonVisible[i]);
    }
}

}  // namespace

Dialog::Dialog() {
    SetBorderStyle(BorderStyle::FixedDialog);
    Label1[0].Move(72, 24);
    Label1[1].Move(72, 40);
    Image2.Move(18, 18, 32, 32);
    Image2.SetStretch(true);
    Image2.SetPicture(ProgramIcon());
    const char* captions[] = {"OK", "No", "Cancel", "Help"};
    Command1.ForEach([&](CommandButton& b) {
        b.Move(0, 0, kButtonWidth, kButtonHeight);
        b.SetCaption(QString::fromLatin1(captions[b.Index()]));
        const int index = b.Index();
        b.OnMouseDown = [this, index](int button, int shift, double x, double y) {
            Command1_MouseDown(index, button, shift, x, y);
        };
        b.OnClick = [this, index] { Command1_Click(index); };
    });
    Check1.Move(24, 0, 137, 13);
    Check1.SetVisible(false);
}

void Dialog::ApplyTopmost() {
    if (Caption().contains(QLatin1String("Abnormal Termination")) ||
        (!Core().FullyStarted && !Label1[0].Caption().contains(QLatin1String("turn to start."))))
        SetTopmost(true);
}

void Dialog::Command1_MouseDown(int index, int button, int shift, double x, double y) {
    try {
        Core().ShiftClick = shift == shift::Shift;
    } catch (...) {
        ReportCurrentError(Where("Dialog:Command1_MouseDown", index, button, shift, x, y));
    }
}

void Dialog::Command1_Click(int index) {
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        s.DontShowAgain = Check1.Value() == 1;
        const QString caption = Command1[index].Caption();
        if (caption == QLatin1String("Results") || caption == QLatin1String("Scores")) {
            const ShowingOnly showing;
            s.MustWait = true;
            const int mode = caption == QLatin1String("Results") && n.gameFlow->GameNumber() > 1 ? 1 : 2;
            rvz::SetMousePointer(pointercode::Wait);
            n.table->SetModalFormOpen(true);
            // The box may be closed while the scoreboard is up (a voice command, the program's end).
            const FormHold box(*this);
            n.gameFlow->ShowScoreboard(mode);
            n.table->SetModalFormOpen(false);
            ClearMustWait();
            if (box.Shown() && n.prefs->AutoDialog() && s.MessageDefault > 0) {
                const CommandButton& b = Command1[s.MessageDefault - 1];
                pointer::MoveOntoOnceShown(b, QPoint(b.Width() / 2, b.Height() / 2));
            }
            return;
        }
        if (Caption() == kMusicTitle && index <= 2) {
            SoundNeighbour& sound = *n.sound;
            CommandButton& second = Command1[1];
            if (index == 0) {
                sound.SwitchMusic(sound.MusicPlayMethod() > 2 ? 3 : 2);
                second.SetCaption(QStringLiteral("Pause"));
            } else if (index == 1) {
                if (second.Caption() == QLatin1String("Pause")) {
                    sound.PauseMusic();
                    second.SetCaption(QStringLiteral("Resume"));
                } else {
                    sound.ResumeMusic();
                    second.SetCaption(QStringLiteral("Pause"));
                }
            } else {
                GetFileSpec(QStringLiteral("Music"), QStringLiteral("Music Files (*.mid; *.mp3; *.wma) | *.mid;*.mp3;*.wma"),
                            sound.MusicTrack());
                if (n.prefs->SuspendAutoSave() != -1 && n.prefs->AutoSave())
                    n.prefs->IniWriteString(s.PlayerName, QStringLiteral("Music"), sound.MusicTrack(), sound.Music());
                sound.SetMusic(sound.MusicTrack());
                second.SetCaption(QStringLiteral("Pause"));
            }
            return;
        }
        if (caption == QLatin1String("Help")) {
            if (Caption() == kTutorialTitle) {
                n.mainWindow->ShowHelp(4321);
                return;
            }
            if (Caption().contains(QLatin1String("Install Files"))) {
                n.mainWindow->ShowHelp(4805);
                return;
            }
        }
        if (Caption() == kTutorialTitle && index == 2 && s.ShiftClick) n.autoModes->SetTutorialSkipping(true);
        s.ShiftClick = false;
        s.MessageAnswer = index + 1;
        const int pointerCode = DialogPointerCode;
        Unload();
        DoEvents();
        rvz::SetMousePointer(pointerCode);
        if (!n.table->ModalFormOpen()) n.table->CheckMousePosition();
    } catch (...) {
        ReportCurrentError(Where("Dialog:Command1_Click", index));
    }
}

void Dialog::Form_Activate() {
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        if (n.online->OnlineGame() && !n.online->LinkDropped()) n.sound->SetEventCatcherEnabled(true);
        if (!n.gameFlow->AwaitingStartClick()) n.table->ClearButtonHilite();
        ApplyTopmost();
        Label& panel = Label1[0];
        const Color back = n.prefs->DialogBackColor();
        const bool plain = panel.BackColor() == back;
        panel.SetBorderStyle(plain ? 0 : 1);
        panel.SetBackStyle(plain ? 0 : 1);
        panel.SetBackColor(back);
        if (s.MessageDefault > 0 && s.MessageDefault <= 4 &&
            (n.autoModes->TutorialMode() || n.prefs->AutoDialog())) {
            const CommandButton& b = Command1[s.MessageDefault - 1];
            pointer::MoveOntoOnceShown(b, QPoint(b.Width() / 2, b.Height() / 2));
        }
        // The yield and the speech below run the event loop: a button pressed meanwhile (or the
        // program's end) may close the box, and nothing more is done for a box that went. What it
        // had still to say must not be said by a later box either.
        const FormHold box(*this);
        const auto closed = [&box, &s] {
            if (box.Shown()) return false;
            s.SpeechText.clear();
            s.SpeechFollowText.clear();
            return true;
        };
        GoDoEvents();
        if (closed()) return;
        DialogPointerCode = s.CurrentPointerCode;
        s.MouseInhibited = true;
        rvz::SetMousePointer(pointercode::Normal);  // the program's pointer, not the box's own
        s.MouseInhibited = false;
        Refresh();
        if (!s.SpeechText.isEmpty()) n.sound->SpeakOut(s.MessageVoice, Spoken(s.SpeechText));
        if (closed()) return;
        if (!s.SpeechFollowText.isEmpty()) {
            n.sound->SpeakOut(0, Spoken(s.SpeechFollowText));
            s.SpeechFollowText.clear();
        }
        s.SpeechText.clear();
        if (closed()) return;
        // The music panel keeps itself current until it closes, so its voice-command captions are
        // registered first: they must work while it is open.
        RegisterVoiceButtons();
        if (Caption() == kMusicTitle) MusicPanelLoop();
    } catch (...) {
        ReportCurrentError(Where("Dialog:Form_Activate"));
    }
}

void Dialog::MusicPanelLoop() {
    SoundNeighbour& sound = *Neighbours().sound;
    const QString text = Label1[0].Caption();
    QString modePart;
    const int file = text.indexOf(QLatin1String("File:     "));
    if (file >= 0) {
        const int mode = text.indexOf(QLatin1String("Mode: "));
        modePart = text.mid(std::max(mode, 0), file - std::max(mode, 0));
    }
    QString lastTrack;
    // The panel keeps itself current until it is closed; its buttons act meanwhile.
    const FormHold panel(*this);
    while (panel.Shown() && !ShutdownUnderway()) {
        const int length = sound.MusicLength();
        const int minutes = length / 1000 / 60;
        const int seconds = length / 1000 % 60;
        WaitAMoment(500);
        if (!panel.Shown()) break;
        const QString status =
            sound.MusicIsPaused() ? QStringLiteral("Paused: ") : QStringLiteral("Playing: ");
        const QString track = sound.MusicTrack();
        const auto lines = [&](const QString& shown, const QString& tail) {
            return QStringLiteral("Folder: ") + EscapeAmpersands(FilePath(shown)) + NewLine + NewLine + modePart +
                   QStringLiteral("File:      ") + EscapeAmpersands(PathFile(shown)) + NewLine + NewLine + status + tail;
        };
        if (!track.isEmpty()) {
            // A track of unknown length shows 0 %.
            const int percent = length > 0 ? static_cast<int>(RoundHalfEven(sound.MusicPlayed() * 100)) / length : 0;
            Label1[0].SetCaption(lines(track, QString::number(percent) + QStringLiteral("% of ") +
                                                  QString::number(minutes) + QStringLiteral(" min ") +
                                                  QString::number(seconds) + QStringLiteral(" sec")));
            lastTrack = track;
            DoEvents();
        } else {
            Label1[0].SetCaption(lines(lastTrack, QStringLiteral(" Finished")));
            Command1[1].SetEnabled(false);
        }
    }
}

void Dialog::RegisterVoiceButtons() {
    CoreState& s = Core();
    SoundNeighbour& sound = *Neighbours().sound;
    if (sound.VoiceButtonsKeep()) {
        s.VoiceButtonsHeld = true;
        s.HeldVoiceButtons = sound.VoiceButtons();
        sound.SetVoiceButtonsKeep(false);
    } else {
        s.VoiceButtonsHeld = false;
    }
    sound.ResetSpeechActions();
    VbArray<QString, 0, 3> captions;
    if (isVisible())
        for (int i = 0; i <= 3; ++i)
            if (Command1[i].Visible() && Command1[i].Enabled()) captions[i] = Command1[i].Caption();
    sound.SetVoiceButtons(captions);
    sound.SetVoiceButtonsActive(true);
}

void Dialog::Form_Unload(bool& cancel) {
    const CoreState& s = Core();
    const NeighbourSet& n = Neighbours();
    if (s.ShuttingDown) {
        cancel = true;
        return;
    }
    auto step = [&](auto&& f) {
        try {
            f();
        } catch (...) {
            ReportCurrentError(Where("Dialog:Form_Unload", cancel));
        }
    };
    step([&] {
        if (s.VoiceButtonsHeld) {
            n.sound->SetVoiceButtonsKeep(true);
            n.sound->SetVoiceButtons(s.HeldVoiceButtons);
            n.sound->SetVoiceButtonsActive(true);
        } else {
            n.sound->SetVoiceButtonsActive(false);
            n.sound->SetVoiceButtonsKeep(false);
        }
    });
    step([&] { n.sound->ShutSpeechUp(); });
    step([&] { n.sound->SetEventCatcherEnabled(false); });
    // Closed without a button, the box still leaves the state of its "Don't show this again".
    step([&] {
        if (Check1.Visible()) Core().DontShowAgain = Check1.Value() == 1;
    });
}

void PressMessageButton(int answer) {
    try {
        if (!FormLoaded<Dialog>()) return;
        Core().MessageAnswer = answer;
        FormInstance<Dialog>().Unload();
    } catch (...) {
        ReportCurrentError(Where("Message:PressMessageButton", answer));
    }
}

QString EscapeAmpersands(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

int ShowMessage(const QString& message, int kind, const QString& button1, const QString& button2,
                const QString& button3, const QString& button4, int defaultAnswer, const QString& title,
                int noButtonAnswer) {
    CoreState& s = Core();
    const int unanswered = noButtonAnswer == kAnswerDefault ? defaultAnswer : noButtonAnswer;
    int answer = 0;
    bool opened = false;
    // The caller's offer of "Don't show this again"; the box leaves its check box's state behind,
    // and a box that never shows leaves it unticked.
    const bool offerDontShow = s.DontShowAgain;
    s.DontShowAgain = false;
    try {
        const NeighbourSet& n = Neighbours();
        Form* main = n.mainWindow->MainForm();
        if (main && main->GetWindowState() == WindowState::Minimized) n.table->RaiseMain();
        // The tutorial shows only its own boxes; every other answers its default unseen. A forced
        // end waits for no answer, and acts on none.
        if (s.ForcedEnd) return unanswered;
        if (n.autoModes->TutorialMode() && title != kTutorialTitle && title != kOverviewTitle) return defaultAnswer;
        n.mainWindow->UnloadIntro();
        const auto [first, second] = SplitMessage(message);
        const double size = n.prefs->DialogResize() ? n.table->StatusBarFontSize() : s.DefaultFontSize;
        if (s.MessageBoxOpen) return 0;
        s.MessageBoxOpen = true;
        opened = true;
        s.MessageButtons[0] = button1;
        s.MessageButtons[1] = button2;
        s.MessageButtons[2] = button3;
        s.MessageButtons[3] = button4;
        s.MessageDefault = defaultAnswer;
        s.MessageKind = kind;
        s.MessageAnswer = kNoAnswer;

        Dialog& d = FormInstance<Dialog>();
        d.SetCaption(title);
        d.Label1[0].SetCaption(first);
        d.Label1[1].SetCaption(second);
        for (int i = 0; i <= 3; ++i)
            if (!s.MessageButtons[i].isEmpty()) d.Command1[i].SetCaption(s.MessageButtons[i]);
        MessageLayoutInput in;
        in.first = first;
        in.second = second;
        in.font = fonts::Make(QStringLiteral("MS Shell Dlg"), size);
        in.kind = kind;
        in.buttons = s.MessageButtons;
        in.musicPanel = title == kMusicTitle;
        in.compactTutorial = kind == 0 && button3 == QLatin1String("Next >>") && n.autoModes->TutorialMode();
        in.twipsPerPixelX = s.TwipsPerPixelX;
        in.twipsPerPixelY = s.TwipsPerPixelY;
        in.title = title;
        in.titleFont = TitleBarFont();
        in.titleRoom = TitleBarRoom();
        MessageLayout layout = LayOutMessage(in);
        if (offerDontShow) layout.heightTwips += 220;
        Apply(d, layout, in.font);
        PlaceBox(d, layout, first, button3, kind);

        if (Left(message, 13) == kAreYouSure) {
            s.MessageVoice = 0;
            s.SpeechText = kAreYouSure;
        }
        if (offerDontShow) {
            d.Check1.SetVisible(true);
            d.Check1.SetTop(layout.heightTwips / s.TwipsPerPixelY - 45);
            // As large as its caption needs in the font in use, beside the box it ticks.
            const QFont font = d.Check1.Font();
            const QString caption = d.Check1.Caption();
            d.Check1.Move(d.Check1.Left(), d.Check1.Top(), std::max(d.Check1.Width(), fonts::TextWidth(font, caption) + 24),
                          std::max(d.Check1.Height(), fonts::TextHeight(font, caption) + 2));
        }
        if (n.autoModes->TutorialNarration() == 0) {
            if (s.MessageDefault > 0 && s.MessageDefault <= 4) d.Command1[s.MessageDefault - 1].SetTabIndex(0);
            // The default answer's button is also the box's default: Return answers it wherever
            // the box's focus is (before it settles on that button too), unless on another button.
            for (int i = 0; i <= 3; ++i) d.Command1[i].SetDefault(i == s.MessageDefault - 1);
            // A box with a single button is only read and closed: Escape closes it too, as the
            // game's other windows close. Where there is a choice, Escape answers nothing.
            int only = -1;
            for (int i = 0; i <= 3; ++i)
                if (!s.MessageButtons[i].isEmpty()) only = only == -1 ? i : -2;
            for (int i = 0; i <= 3; ++i) d.Command1[i].SetCancel(i == only);
            // Made topmost before it shows: changing it on a shown window would show it anew.
            d.ApplyTopmost();
            const FormHold box(d);
            d.Show(true);
            // A box of the start waits for the person: one that left the screen with no button
            // pressed and no close asked for (hidden by the window system, say) comes back, a few
            // times at most, so that nothing that keeps hiding it can hold the start.
            for (int again = 0; again < kStartBoxReturns && box.Stands() && !d.isVisible() && s.MessageAnswer == kNoAnswer &&
                                !s.FullyStarted && !s.ForcedEnd && !ShutdownUnderway();
                 ++again)
                d.Show(true);
        } else {
            d.Unload();
        }
        if (s.MessageAnswer == kNoAnswer) s.MessageAnswer = unanswered;
        answer = s.MessageAnswer;
        s.MessageBoxOpen = false;

        OnlineNeighbour& link = *n.online;
        if (link.DisconnectCause() == 2 && link.LinkDropped()) {
            link.SetDisconnectCause(-998);
            // Told as soon as the box has gone, before the end of the link brings anything back
            // (the offline game's own notice comes after it).
            n.sound->SpeakOut(0, QStringLiteral("Your opponent has disconnected."));
            ShowMessage(QStringLiteral("Your opponent has disconnected.") + CrLf + CrLf +
                            QStringLiteral("You are no longer online."),
                        2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Zodazoda & Ruvuduz - Offline"));
            if (s.MustWait) {
                // An action still runs below the box: its end carries the drop out
                // (ClearMustWait), so that nothing of it touches the offline game brought back.
                link.SetPendingDrop(2);
            } else {
                bool notice = false;
                link.IPLinkDisconnect(notice);
                // A tear-down left for the loop's top (an action runs below the box's caller) keeps
                // the link dropped until then.
                if (!link.OnlineGame()) link.SetLinkDropped(false);
            }
        }
    } catch (...) {
        // A failure must not leave the guard set, or every later box would answer 0 unseen.
        if (opened) {
            s.MessageBoxOpen = false;
            if (s.MessageAnswer != kNoAnswer) answer = s.MessageAnswer;
        }
        ReportCurrentError(Where("Message:ShowMessage", message, kind, button1, button2, button3, button4,
                                 defaultAnswer, title));
    }
    return answer;
}

}  // namespace rvz
