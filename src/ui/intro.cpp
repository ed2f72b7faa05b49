#include "ui/intro.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "platform/folders.h"
#include "platform/fonts.h"
#include "platform/gdi.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "ui/help_documents.h"
#include "ui/help_state.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace rvz {

namespace {

// The window's inside in pixels; its background picture and colour.
constexpr int kClientWidth = 394;
constexpr int kClientHeight = 262;
constexpr Color kIntroBack = 0x808080;
constexpr Color kLightGrey = 0xE0E0E0;
constexpr Color kLightYellow = 0x80FFFF;
constexpr Color kLinkHover = 0xFFFFFF;
// The About box's "OK" on a display of 65536 colours or more.
constexpr Color kOkBack = 0xD68663;
// The shadows lie 20 and 10 twips right of and below their labels.
constexpr int kWideShadowTwips = 20;
constexpr int kNarrowShadowTwips = 10;

// The web address as the link shows it.
QString WebAddressText() {
    QString address = QString::fromLatin1(kHomePage);
    address.remove(QStringLiteral("https://"));
    if (address.endsWith(QLatin1Char('/'))) address.chop(1);
    return address;
}

int TwipsToPixels(int twips, int twipsPerPixel) { return std::max(1, static_cast<int>(std::lround(double(twips) / twipsPerPixel))); }

// The size the title takes: the largest of the sizes from the font's own down in quarter points
// at which the text, wrapped to the width, fits the box; else the first of them at 6 points or
// less. Every size measured loads a face of its own, so the search starts at the size the text's
// width at the font's own size predicts and walks from there: the text's extent grows with its
// size, so the sizes above the first that fits need no measuring.
double FittingTitleSize(QFont font, const QString& text, int width, int height) {
    const double points = font.pointSizeF();
    constexpr double kStep = 0.25;
    constexpr double kSmallest = 6;
    const auto sizeAt = [points](int step) { return points - kStep * step; };
    // Whether the walk down in quarter points stops at this step.
    const auto stopsAt = [&](int step) {
        font.setPointSizeF(sizeAt(step));
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, width, 4 * height), Qt::TextWordWrap, text);
        return (needed.height() <= height && needed.width() <= width) || sizeAt(step) <= kSmallest;
    };
    if (stopsAt(0)) return points;
    const int lastStep = std::max(1, static_cast<int>(std::ceil((points - kSmallest) / kStep)));
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    int step = 1;
    if (natural > width) step = static_cast<int>(std::ceil(points * (1.0 - double(width) / natural) / kStep));
    step = std::clamp(step, 1, lastStep);
    if (stopsAt(step)) {
        while (step > 1 && stopsAt(step - 1)) --step;
    } else {
        do ++step;
        while (!stopsAt(step));
    }
    return sizeAt(step);
}

// A title label with its shadow behind it, both transparent and centred.
void PlaceTitle(Label& label, Label& shadow, const QString& caption, int left, int top, int width, int height, double points,
                bool italic, Color color, int shadowTwips) {
    // The face that stands in for the designed one may run wider: the title then takes the
    // largest size at which its lines still fit the label.
    QFont font = fonts::Make(QStringLiteral("Times New Roman"), points, true, italic);
    font.setPointSizeF(FittingTitleSize(font, QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&")), width, height));
    for (Label* l : {&shadow, &label}) {
        l->SetCaption(caption);
        l->SetBackStyle(0);
        l->SetAlignment(2);
        l->SetFont(font);
    }
    label.SetForeColor(color);
    shadow.SetForeColor(0);
    label.Move(left, top, width, height);
    shadow.Move(left + TwipsToPixels(shadowTwips, Core().TwipsPerPixelX), top + TwipsToPixels(shadowTwips, Core().TwipsPerPixelY),
                width, height);
}

void PlaceLine(Label& label, int left, int top, int width, int height, int alignment) {
    label.SetBackStyle(0);
    label.SetForeColor(0);
    label.SetAlignment(alignment);
    label.Move(left, top, width, height);
}

}  // namespace

Intro::Intro() {
    SetBorderStyle(BorderStyle::None);
    SetCaption({});
    SetBackColor(kIntroBack);
    setFont(fonts::Make(QStringLiteral("MS Sans Serif"), 8.25, true));
    SetShowInTaskbar(false);

    // The shadows are made after their labels in the arrays; raising the labels puts each over its
    // shadow.
    PlaceTitle(Label1[0], Label1[2], QStringLiteral("Farrowdale Games "), 188, 12, 203, 75, 24, true, kLightGrey, kWideShadowTwips);
    PlaceTitle(Label1[1], Label1[3], GameTitleInText, 4, 112, 385, 55, 33.75, false, kLightYellow, kWideShadowTwips);
    PlaceTitle(Label1[4], Label1[5], QStringLiteral("(including Binokel)"), 4, 160, 385, 27, 12.75, false, kLightYellow,
               kNarrowShadowTwips);
    for (int index : {0, 1, 4}) Label1[index].Widget().raise();

    weblab.SetCaption(WebAddressText());
    weblab.SetUseMnemonic(false);
    weblab.SetBackStyle(0);
    weblab.SetAlignment(2);
    weblab.SetForeColor(kLightGrey);
    weblab.SetFont(fonts::Make(QStringLiteral("Arial"), 8.25, true));
    weblab.Move(188, 92, 205, 13);
    weblab.SetVisible(false);

    PlaceLine(Label3[1], 4, 248, 269, 15, 0);
    Label3[1].SetCaption(QStringLiteral("Copyright 2019 Farrowdale Games"));
    PlaceLine(Label3[0], 256, 233, 133, 15, 1);
    Label3[0].SetCaption(QStringLiteral("Version xx.x"));
    PlaceLine(Label5, 256, 248, 133, 17, 1);
    Label5.SetCaption(QStringLiteral("Build xxxxx"));
    PlaceLine(lblLoading, 2, 233, 283, 19, 0);
    lblLoading.SetCaption(QStringLiteral("Loading ") + GameTitleInText);

    Command2.Move(168, 200, 61, 25);
    Command2.SetVisible(false);

    const gdi::Surface background = gdi::LoadPicture(folders::Join(folders::ProgramFolder(), QStringLiteral("intro.png")), kIntroBack);
    if (!background.Image().isNull()) SetPicture(background);

    Move(0, 0, kClientWidth * Core().TwipsPerPixelX, kClientHeight * Core().TwipsPerPixelY);

    Label1.ForEach([this](Label& label) {
        label.OnClick = [this, index = label.Index()] { Label1_Click(index); };
    });
    weblab.OnClick = [this] { weblab_Click(); };
    weblab.OnMouseMove = [this](int button, int shift, double x, double y) { weblab_MouseMove(button, shift, x, y); };
    Command2.OnClick = [this] { Command2_Click(); };
}

void Intro::Form_Load() {
    try {
        HelpAsstState& h = HelpAsst();
        Label3[0].SetCaption(QStringLiteral("Version ") + QLatin1String(kIntroVersion));
        Label5.SetCaption(QStringLiteral("Build ") + QLatin1String(kReleaseBuild));
        if (!h.AboutMode) rvz::SetMousePointer(pointercode::Wait);
        // Centred on the usable screen, ten pixels lower.
        TableNeighbour& table = *Neighbours().table;
        double screenWidth = table.RealScreenWidth();
        double screenHeight = table.RealScreenHeight();
        if (screenWidth <= 0 || screenHeight <= 0) {
            const QRect area = screen::WorkArea();
            screenWidth = area.width() * Core().TwipsPerPixelX;
            screenHeight = area.height() * Core().TwipsPerPixelY;
        }
        Move(static_cast<int>((screenWidth - Width()) / 2),
             static_cast<int>((screenHeight - Height()) / 2 + 10 * Core().TwipsPerPixelY));
        h.IntroShowing = true;
        SetTopmost(true);
        if (h.AboutMode) {
            Command2.SetCaption(QStringLiteral("OK"));
            if (screen::ColorDepth() >= 16) Command2.SetBackColor(kOkBack);
            Command2.SetVisible(true);
            weblab.SetVisible(true);
            // The loading line has nothing to say in the About box.
            lblLoading.SetCaption({});
        }
    } catch (...) {
        ReportCurrentError(Where("Intro:Form_Load"));
    }
}

void Intro::Form_Activate() {
    try {
        HelpAsst().IntroShowing = true;
        if (HelpAsst().AboutMode && Neighbours().prefs->AutoDialog()) {
            pointer::MoveOntoOnceShown(Command2, QPoint(static_cast<int>(std::lround(Command2.Width() * 0.5)),
                                                        static_cast<int>(std::lround(Command2.Height() * 0.66))));
        }
    } catch (...) {
        ReportCurrentError(Where("Intro:Form_Activate"));
    }
}

void Intro::Form_Unload(bool& /*cancel*/) { HelpAsst().IntroShowing = false; }

void Intro::CloseByClick(const QString& where) {
    try {
        Unload();
        HelpAsst().IntroShowing = false;
    } catch (...) {
        ReportCurrentError(where);
    }
}

void Intro::Form_Click() { CloseByClick(Where("Intro:Form_Click")); }

void Intro::Label1_Click(int index) { CloseByClick(Where("Intro:Label1_Click", index)); }

void Intro::Form_MouseMove(int button, int shift, double x, double y) {
    try {
        if (!weblab.FontUnderline()) return;
        weblab.SetForeColor(kLightGrey);
        weblab.SetFontUnderline(false);
        rvz::SetMousePointer(pointercode::Normal);
    } catch (...) {
        ReportCurrentError(Where("Intro:Form_MouseMove", button, shift, x, y));
    }
}

void Intro::weblab_MouseMove(int button, int shift, double x, double y) {
    try {
        if (weblab.FontUnderline()) return;
        weblab.SetForeColor(kLinkHover);
        weblab.SetFontUnderline(true);
        rvz::SetMousePointer(pointercode::Hand);
    } catch (...) {
        ReportCurrentError(Where("Intro:weblab_MouseMove", button, shift, x, y));
    }
}

void Intro::weblab_Click() {
    try {
        rvz::SetMousePointer(pointercode::PointerWait);
        ClickmenuHomePage();
    } catch (...) {
        ReportCurrentError(Where("Intro:weblab_Click"));
    }
}

void Intro::Command2_Click() {
    try {
        Unload();
        HelpAsst().IntroShowing = false;
        rvz::SetMousePointer(pointercode::Normal);
    } catch (...) {
        ReportCurrentError(Where("Intro:Command2_Click"));
    }
}

void ShowIntro() {
    try {
        FormInstance<Intro>().Show(false);
    } catch (...) {
        ReportCurrentError(Where("Intro:ShowIntro"));
    }
}

void SetLoadingText(const QString& text) {
    if (!FormLoaded<Intro>()) return;
    Label& line = FormInstance<Intro>().lblLoading;
    line.SetCaption(text);
    line.Refresh();
}

void UnloadIntro() {
    if (FormLoaded<Intro>()) FormInstance<Intro>().Unload();
    HelpAsst().IntroShowing = false;
}

bool IntroShowing() { return HelpAsst().IntroShowing; }

void SetIntroTopmost(bool on) {
    if (FormLoaded<Intro>()) FormInstance<Intro>().SetTopmost(on);
}

void ShowAboutBox() {
    HelpAsst().AboutMode = true;
    // A start screen still up gives way: the About box is loaded afresh, with its button and link.
    if (FormLoaded<Intro>()) FormInstance<Intro>().Unload();
    FormInstance<Intro>().Show(true);
}

}  // namespace rvz
