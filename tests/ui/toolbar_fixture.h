// The fixture of the toolbar's and the availability's tests: the main window's tests' window with
// a toolbar of its own registered as the program's, the toolbar enabled, and the entries on the
// bar read back as keys ("|" a separator, "_" the placeholder).
#pragma once

#include "core/neighbours.h"
#include "display/neighbours.h"
#include "display/table/table_geometry.h"
#include "platform/toolbar.h"
#include "prefs/state.h"
#include "ui/toolbar.h"
#include "ui_fixture.h"

#include <memory>

namespace rvz::testing {

class ToolbarUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetToolbarModule();
        bar = std::make_unique<Toolbar>(*window);
        RegisterToolbar(bar.get());
        UseToolbar();
        Prefs().EnableToolbar = true;
        // No sound output at all, as a machine without sound has it.
        Prefs().SoundEnabled = false;
    }
    void TearDown() override {
        RegisterToolbar(nullptr);
        ResetDisplayNeighbours();
        bar.reset();
        UiTest::TearDown();
    }

    QStringList Keys() const {
        QStringList keys;
        for (int i = 1; i <= bar->Count(); ++i) keys << Name(bar->Buttons(i));
        return keys;
    }
    static QString Name(const ToolbarButton& b) {
        if (b.Style() == toolbar::kSeparator) return QStringLiteral("|");
        if (b.Style() == toolbar::kPlaceholder) return QStringLiteral("_");
        return b.Key();
    }
    ToolbarButton& Button(const char* key) {
        ToolbarButton* b = bar->Find(QString::fromLatin1(key));
        if (!b) throw std::runtime_error(key);
        return *b;
    }
    // The keys of the buttons on the bar that are enabled (or shown, or pressed).
    QStringList EnabledKeys() const { return KeysWhere([](const ToolbarButton& b) { return b.Enabled(); }); }
    template <class F>
    QStringList KeysWhere(F f) const {
        QStringList keys;
        for (int i = 1; i <= bar->Count(); ++i)
            if (const ToolbarButton& b = bar->Buttons(i); !b.Key().isEmpty() && f(b)) keys << b.Key();
        return keys;
    }

    std::unique_ptr<Toolbar> bar;
};

}  // namespace rvz::testing
