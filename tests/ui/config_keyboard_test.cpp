// The preferences window from the keyboard: Tab goes through the controls on the screen as they
// read, the left column, then the panel shown row by row (a frame's controls together), then the
// foot; nothing hidden behind the panel takes the focus.

#include "config_fixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rvz::testing {
namespace {

using Widgets = std::vector<QWidget*>;

// The control a widget with the focus belongs to (a text box's editor is its text box's).
QWidget* ControlOf(Config& config, QWidget* w) {
    for (; w; w = w->parentWidget())
        for (ControlBase* c : config.Controls())
            if (&c->Widget() == w) return w;
    return nullptr;
}

// The controls Tab reaches in turn from the one with the focus until it comes round to it again
// (at most 400 presses).
Widgets TabStops(Config& config) {
    Widgets stops;
    QWidget* const start = config.focusWidget();
    QWidget* at = start;
    for (int press = 0; press < 400 && at; ++press) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = config.focusWidget();
        if (at == start) break;
        stops.push_back(ControlOf(config, at));
    }
    return stops;
}

QString Describe(const Widgets& widgets) {
    QStringList names;
    for (const QWidget* w : widgets) {
        if (!w) {
            names << QStringLiteral("(no control)");
            continue;
        }
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        names << QStringLiteral("%1 \"%2\" at %3,%4")
                     .arg(QString::fromLatin1(w->metaObject()->className()), button ? button->text() : QString())
                     .arg(w->mapTo(w->window(), QPoint()).x())
                     .arg(w->mapTo(w->window(), QPoint()).y());
    }
    return names.join(QStringLiteral("\n"));
}

// Each page's controls, radio buttons and sliders aside, in the order they read; those that are
// hidden or disabled at the opening (a box waiting for the one above it, a device missing) are
// passed over by Tab and left out of the comparison.
struct PageControls {
    int page;
    std::function<Widgets(Config&)> controls;
};

Widgets Boxes(Config& c, std::initializer_list<int> boxes) {
    Widgets w;
    for (const int box : boxes) w.push_back(&c.optnum[box]);
    return w;
}

Widgets Join(std::initializer_list<Widgets> parts) {
    Widgets all;
    for (const Widgets& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const PageControls kPages[] = {
    {0, [](Config& c) {
         return Join({Boxes(c, {78, 82, 83, 1}), {&c.Command6}, Boxes(c, {2}), {&c.Command7}, Boxes(c, {3, 31, 86}),
                      {&c.cboFont, &c.cboScreenSize}, Boxes(c, {70, 66, 6, 65, 51, 48, 49})});
     }},
    {1, [](Config& c) { return Widgets{&c.Command2, &c.Preview, &c.Command1, &c.Command8, &c.Command10}; }},
    {2, [](Config& c) {
         return Join({Boxes(c, {71}), {&c.cboCardSize, &c.cboCardDesign, &c.cboCardLang}, Boxes(c, {99, 32, 17, 18})});
     }},
    {3, [](Config& c) {
         return Join({Boxes(c, {104}), {&c.cboCardBack, &c.Combo1}, Boxes(c, {85}), {&c.Command13}});
     }},
    {4, [](Config& c) { return Boxes(c, {103, 60, 61, 7, 8, 52, 34, 57, 24, 63}); }},
    {5, [](Config& c) { return Join({Boxes(c, {96, 97}), {&c.cboAnimateSpeed}, Boxes(c, {53, 19, 20, 33})}); }},
    {6, [](Config& c) {
         return Join({Boxes(c, {5}), {&c.txtSoundFileName, &c.Command14, &c.Command15, &c.Command16}});
     }},
    {7, [](Config& c) {
         return Join({Boxes(c, {4}), {&c.txtMusicFileName, &c.Command18, &c.Command19, &c.Command17}});
     }},
    {8, [](Config& c) {
         Widgets voices;
         for (const int v : {0, 1}) voices.insert(voices.end(), {&c.spchvoice[v], &c.spchdef[v], &c.spchtext[v], &c.spchtest[v]});
         return Join({voices, Boxes(c, {101, 45}), {&c.spchmode, &c.spcheng}});
     }},
    {9, [](Config& c) { return Boxes(c, {64, 14, 13, 59}); }},
    {10, [](Config& c) { return Boxes(c, {87, 10, 35, 11, 9, 12}); }},
    {11, [](Config& c) { return Boxes(c, {102, 80, 79, 23, 105, 25, 81, 26, 47, 22, 21, 43}); }},
    {12, [](Config& c) { return Join({{&c.cboSkill}, Boxes(c, {30, 84, 27, 29, 28})}); }},
    {13, [](Config& c) {
         return Join({{&c.cmdBezDef, &c.cmdPinDef, &c.cmdBinDef},
                      Boxes(c, {40, 55, 76, 39, 75, 62, 88, 58, 89, 42, 90, 77, 91, 41, 92, 74, 93})});
     }},
    {14, [](Config& c) { return Boxes(c, {106, 73, 72, 94, 36, 37, 38, 54, 56, 95, 46, 44}); }},
    {15, [](Config& c) {
         return Widgets{&c.olprivate, &c.OLPassword, &c.OLServer, &c.OLName, &c.OLMinDiag, &c.OLAutopilot, &c.OLDefHostPort, &c.Command5,
                        &c.OLFavIP};
     }},
    {16, [](Config& c) {
         return Widgets{&c.respreset[0], &c.respreset[1], &c.effpreset[0], &c.effpreset[1], &c.vispreset[0],
                        &c.vispreset[1], &c.aupreset[0],  &c.aupreset[1],  &c.allpreset[0], &c.allpreset[1]};
     }},
    {17, [](Config& c) { return Boxes(c, {98, 50, 67, 68, 69, 15, 16}); }},
    {19, [](Config& c) {
         return Join({Boxes(c, {112, 114, 113, 111, 110}), {&c.optGramEdit, &c.optGramReset}, Boxes(c, {109}),
                      {&c.optTrainEdit, &c.optTrainReset}, Boxes(c, {108, 107})});
     }},
};

bool IsChoiceOrSlider(const QWidget* w) { return qobject_cast<const QRadioButton*>(w) || qobject_cast<const QAbstractSlider*>(w); }

TEST_F(ConfigWithDevicesTest, TabGoesThroughTheControlsOnTheScreenAsTheyRead) {
    for (const PageControls& page : kPages) {
        SCOPED_TRACE(page.page);
        Config& config = Open(page.page);
        ASSERT_TRUE(config.TreeView1.HasFocus());
        const Widgets stops = TabStops(config);
        // Every stop is on the screen: in the left column, on the panel shown, or at the foot.
        Widgets panel, rest;
        for (QWidget* stop : stops) {
            ASSERT_NE(stop, nullptr) << Describe(stops).toStdString();
            EXPECT_TRUE(stop->isVisible()) << Describe({stop}).toStdString();
            (config.Panel[page.page].isAncestorOf(stop) ? panel : rest).push_back(stop);
        }
        // The tree, the panel's controls, then the foot; the foot's two boxes stand above each other.
        ASSERT_FALSE(stops.empty());
        const auto firstOfFoot = std::find(stops.begin(), stops.end(), &config.optnum[100]);
        EXPECT_TRUE(std::all_of(stops.begin(), firstOfFoot, [&](QWidget* w) { return config.Panel[page.page].isAncestorOf(w); }))
            << Describe(stops).toStdString();
        EXPECT_EQ(rest, (Widgets{&config.optnum[100], &config.optnum[0], &config.Command3, &config.cmdOK, &config.cmdCancel}))
            << Describe(rest).toStdString();
        Widgets expected;
        for (QWidget* w : page.controls(config))
            if (w->isVisible() && w->isEnabled()) expected.push_back(w);
        Widgets reached;
        for (QWidget* w : panel)
            if (!IsChoiceOrSlider(w)) reached.push_back(w);
        EXPECT_EQ(reached, expected) << "reached:\n"
                                     << Describe(reached).toStdString() << "\nexpected:\n"
                                     << Describe(expected).toStdString();
        config.Unload(CloseReason::Program);
        DoEvents();
    }
}

// With the navigator in place of the tree, its buttons are the left column and nothing of the tree
// takes the focus.
TEST_F(ConfigWithDevicesTest, TheNavigatorTakesTheTreesPlaceInTheOrder) {
    Prefs().ButtonNavigator = true;
    Config& config = Open(4);
    config.Option2[4].SetFocus();
    const Widgets stops = TabStops(config);
    for (QWidget* stop : stops) EXPECT_TRUE(stop && stop->isVisible()) << Describe({stop}).toStdString();
    EXPECT_EQ(std::count(stops.begin(), stops.end(), &config.TreeView1), 0);
    const auto box = std::find(stops.begin(), stops.end(), &config.optnum[103]);
    ASSERT_NE(box, stops.end()) << Describe(stops).toStdString();
    EXPECT_TRUE(std::all_of(stops.begin(), box, [&](QWidget* w) {
        return config.fraSection.isAncestorOf(w) || config.Panel[4].isAncestorOf(w);
    })) << Describe(stops).toStdString();
}

}  // namespace
}  // namespace rvz::testing
