// The main window's tests: the game fixture with fresh help, start-screen and tip state, the
// desktop's programs recorded (what would be opened, which programs the desktop knows), and every
// window of the main window's own closed after each test.
#pragma once

#include "audio/state.h"
#include "core/programs.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "support/game_fixture.h"
#include "ui/help_state.h"
#include "ui/help_window.h"
#include "ui/intro.h"
#include "ui/tip_day.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rvz::testing {

class HelpAsstTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Speech off, as these tests' player has it: the bell rings only while nothing speaks.
        Audio().SpeechData.SpeechModeType = 0;
        ResetHelpAsst();
        Core().PlayerName = QStringLiteral("Fred");
        SetDesktopLauncher({.associatedProgram = [this](const QString&) { return knownPrograms ? QStringLiteral("reader") : QString(); },
                            .open =
                                [this](const QString& target) {
                                    opened << target;
                                    return opens;
                                }});
    }
    void TearDown() override {
        for (Form* form : LoadedForms())
            if (dynamic_cast<HelpWindow*>(form) || dynamic_cast<Intro*>(form) || dynamic_cast<TipDay*>(form)) form->Unload();
        SetDesktopLauncher({});
        folders::Reset();
        GameTest::TearDown();
    }

    // A program folder of the test's own (the source tree's assets stand in until one is made),
    // holding the files given.
    void UseOwnProgramFolder() {
        QDir().mkpath(Root().File(QStringLiteral("program")));
        folders::Reset();
    }
    void WriteProgramFile(const QString& name, const QByteArray& contents) {
        UseOwnProgramFolder();
        Root().Write(QStringLiteral("program/") + name, contents);
    }

    static void WriteAt(const QString& path, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    // What the desktop was asked to open; whether it knows a program for documents and opens them.
    QStringList opened;
    bool knownPrograms = true;
    bool opens = true;
};

}  // namespace rvz::testing
