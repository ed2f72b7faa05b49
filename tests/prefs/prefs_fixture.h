// The fixture of the preference tests: a temporary root (settings file and folders), fresh core
// and preference state, and a look at what the settings store holds.
#pragma once

#include "core/error_report.h"
#include "core/state.h"
#include "platform/registry.h"
#include "prefs/catalogue.h"
#include "support/temp_root.h"

#include <QDir>

#include <optional>

namespace rvz::testing {

class PrefsTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ResetCore();
        ResetPrefs();
        QDir().mkpath(Core().ScoreboardFolder);
        ReportedErrors().clear();
    }
    void TearDown() override {
        ResetPrefs();
        ResetCore();
        TempRootTest::TearDown();
    }

    // The key of a section below the program key ("" the program key itself).
    static QString Key(const QString& section = {}) {
        const QString program = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi");
        return section.isEmpty() ? program : program + QLatin1Char('\\') + section;
    }
    static std::optional<QString> Stored(const QString& section, const QString& name) {
        return registry::ReadText(Key(section), name);
    }
    static void Store(const QString& section, const QString& name, const QString& text) {
        registry::WriteText(Key(section), name, text);
    }
    static QStringList StoredNames(const QString& section) { return registry::ValueNames(Key(section)); }
};

}  // namespace rvz::testing
