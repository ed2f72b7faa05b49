/*
 * Keeps a toolbar's entries in two lists: one owns each entry ever added since the last clearing,
 * the other points to those on the bar, in display order. Each entry drives one QAction, and
 * QToolBar makes a widget for that action whenever it is put on the bar. Changes of order rewrite
 * the second list and then rebuild the actions from it. Clicks arrive through the action's signal,
 * while mouse events on the button widgets pass an event filter that reports them in the bar's
 * coordinates. The same filter watches the container, so the bar's geometry follows its size.
 */
#include "platform/toolbar.h"

#include "platform/color.h"

#include <QAction>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStringList>
#include <QToolButton>

#include <algorithm>

namespace rvz {

namespace {

constexpr const char* kHeader = "RVZ-TOOLBAR 1";
constexpr const char* kEndMark = "END";

// The property that marks the buttons the toolbar made for its entries.
constexpr const char* kOwnButton = "rvzToolbarButton";

}  // namespace

// ---------------------------------------------------------------------------------------------
// ToolbarButton

ToolbarButton::ToolbarButton(Toolbar& bar, const QString& key, int style, int image)
    : bar_(bar), key_(key), style_(style), image_(image), action_(new QAction(&bar)) {
    // A separator gets no icon and no click connection. A placeholder is connected but its action
    // stays disabled.
    if (style_ == toolbar::kSeparator) {
        action_->setSeparator(true);
    } else {
        // Checkable so that the pressed look can be drawn; the click's own toggle is undone.
        action_->setCheckable(style_ == toolbar::kButton);
        if (style_ == toolbar::kPlaceholder) action_->setEnabled(false);
        ApplyIcon();
        QObject::connect(action_, &QAction::triggered, &bar, [this] { bar_.Triggered(*this); });
    }
}

// The action is also a child of the bar, but deleting it here removes it from the bar and from its
// parent's children, so it is not deleted twice.
ToolbarButton::~ToolbarButton() { delete action_; }

void ToolbarButton::ApplyIcon() {
    if (style_ == toolbar::kButton) action_->setIcon(bar_.IconOf(image_));
}

void ToolbarButton::SetImage(int image) {
    if (image == image_) return;
    image_ = image;
    ApplyIcon();
}

void ToolbarButton::SetToolTipText(const QString& text) {
    if (text == toolTip_) return;
    toolTip_ = text;
    // As the tip shows it: "&&" is one "&".
    action_->setToolTip(QString(text).replace(QLatin1String("&&"), QLatin1String("&")));
}

void ToolbarButton::SetVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    action_->setVisible(on);
}

void ToolbarButton::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // For a placeholder the wish is only remembered in enabled_; its action stays disabled.
    if (style_ != toolbar::kPlaceholder) action_->setEnabled(on);
}

void ToolbarButton::SetValue(int value) {
    const bool on = value != 0;
    if (on == pressed_) return;
    // Stored before the action changes, because Triggered restores the check mark from pressed_.
    // setChecked does not emit triggered, so setting a value raises no click.
    pressed_ = on;
    if (action_->isCheckable()) action_->setChecked(on);
}

// Searches the bar's list anew at each call, so the answer follows each Arrange; the cost grows
// with the number of entries.
int ToolbarButton::Index() const {
    for (std::size_t i = 0; i < bar_.bar_.size(); ++i)
        if (bar_.bar_[i] == this) return static_cast<int>(i) + 1;
    return 0;
}

void ToolbarButton::Click() {
    // Goes to Triggered directly rather than through the action, so no toggle happens that would
    // have to be undone.
    if (onBar_ && visible_ && enabled_ && style_ == toolbar::kButton) bar_.Triggered(*this);
}

// ---------------------------------------------------------------------------------------------
// Toolbar

Toolbar::Toolbar(Container& container)
    : QToolBar(container.ContainerWidget()), ControlBase(*this, container, false), container_(container.ContainerWidget()) {
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // With this policy right-button presses and releases still arrive as ordinary mouse events.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    setContentsMargins(1, 1, 1, 1);
    // Opaque in the button face: nothing of the window shows through the bar.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(kButtonFace));
    setPalette(palette);
    // The container's resize events reach eventFilter this way, which calls Place to stretch the
    // bar.
    container_->installEventFilter(this);
    QToolBar::setVisible(false);
    Place();
}

Toolbar::~Toolbar() {
    // The plain pointers go first, then the entries with their actions, all before the QToolBar
    // base destroys its remaining children.
    bar_.clear();
    set_.clear();
}

QIcon Toolbar::IconOf(int image) const {
    const int cell = strip_.height();
    // The cell is as wide as the strip is high. A 64 by 16 strip holds pictures 1 to 4: picture 4
    // ends at 4 * 16 = 64 and is cut from x = 48, while picture 5 would end at 80 and gives an
    // empty icon.
    if (strip_.isNull() || cell <= 0 || image < 1 || image * cell > strip_.width()) return {};
    return QIcon(QPixmap::fromImage(strip_.copy((image - 1) * cell, 0, cell, cell)));
}

void Toolbar::SetImageList(const QImage& strip) {
    strip_ = strip;
    // Walks the set, not the bar, so entries the user took off have the new picture when they
    // return.
    for (auto& entry : set_) entry->ApplyIcon();
}

ToolbarButton& Toolbar::Buttons(int index) {
    if (index < 1 || index > Count()) Raise(err::SubscriptOutOfRange);
    return *bar_[static_cast<std::size_t>(index - 1)];
}

ToolbarButton* Toolbar::Find(const QString& key) {
    // Lets Add accept several entries without a key, since an empty one never counts as taken.
    if (key.isEmpty()) return nullptr;
    for (auto& entry : set_)
        if (entry->key_ == key) return entry.get();
    return nullptr;
}

ToolbarButton& Toolbar::Add(const QString& key, int style, int image) {
    if (Find(key)) Raise(toolbar::kKeyNotUnique, QStringLiteral("Key is not unique in collection"));
    // make_unique cannot reach the private constructor, which is open to this class as a friend.
    // Each entry has its own allocation, so the reference returned stays valid while the set
    // grows, until Clear.
    set_.push_back(std::unique_ptr<ToolbarButton>(new ToolbarButton(*this, key, style, image)));
    ToolbarButton* entry = set_.back().get();
    bar_.push_back(entry);
    addAction(entry->action_);
    AdoptWidget(entry->action_);
    return *entry;
}

void Toolbar::Clear() {
    // actions() returns a copy of the list, so removing while looping does not disturb the loop.
    for (QAction* action : actions()) removeAction(action);
    bar_.clear();
    set_.clear();
}

std::vector<ToolbarButton*> Toolbar::Set() const {
    std::vector<ToolbarButton*> all;
    all.reserve(set_.size());
    for (const auto& entry : set_) all.push_back(entry.get());
    return all;
}

void Toolbar::Arrange(const std::vector<ToolbarButton*>& onBar) {
    // Resetting the flags first lets onBar_ double as the mark for duplicates below: {A, null, A,
    // B} puts A and B on the bar. Entries of another toolbar are skipped too.
    for (auto& entry : set_) entry->onBar_ = false;
    bar_.clear();
    for (ToolbarButton* entry : onBar) {
        if (!entry || entry->onBar_ || &entry->bar_ != this) continue;
        entry->onBar_ = true;
        bar_.push_back(entry);
    }
    Rebuild();
}

void Toolbar::Rebuild() {
    // Removing an action discards the button QToolBar made for it, and adding it again makes a new
    // one. That is why each button must go through AdoptWidget once more.
    for (QAction* action : actions()) removeAction(action);
    for (ToolbarButton* entry : bar_) {
        addAction(entry->action_);
        AdoptWidget(entry->action_);
    }
}

QByteArray Toolbar::SaveArrangement() const {
    // Open, a separator and save on the bar give the lines "RVZ-TOOLBAR 1", "B open", "S", "B
    // save", "END". Entries off the bar are not written.
    QByteArray block = QByteArray(kHeader) + '\n';
    for (const ToolbarButton* entry : bar_) {
        switch (entry->style_) {
        case toolbar::kSeparator: block += "S\n"; break;
        case toolbar::kPlaceholder: block += "P\n"; break;
        default: block += "B " + entry->key_.toUtf8() + '\n'; break;
        }
    }
    return block + kEndMark + '\n';
}

void Toolbar::RestoreArrangement(const QByteArray& block) {
    const QList<QByteArray> lines = block.split('\n');
    std::vector<ToolbarButton*> placed;
    const auto isPlaced = [&placed](const ToolbarButton* entry) {
        return std::find(placed.begin(), placed.end(), entry) != placed.end();
    };
    // The next entry of a style that is not placed yet, in the set's order.
    const auto nextOfStyle = [this, &isPlaced](int style) -> ToolbarButton* {
        // Separators carry no identity in the block, so each "S" takes the first one not yet
        // placed: the first "S" gets the set's first separator, the second "S" its second.
        for (auto& entry : set_)
            if (entry->style_ == style && !isPlaced(entry.get())) return entry.get();
        return nullptr;
    };
    bool complete = false;
    if (!lines.isEmpty() && lines.first() == kHeader) {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray& line = lines[i];
            ToolbarButton* entry = nullptr;
            // Only this mark makes the block count as whole, and then entries it did not name stay
            // off the bar.
            if (line == kEndMark) {
                complete = true;
                break;
            }
            if (line.startsWith("B ")) {
                entry = Find(QString::fromUtf8(line.mid(2)));
            } else if (line == "S") {
                entry = nextOfStyle(toolbar::kSeparator);
            } else if (line == "P") {
                entry = nextOfStyle(toolbar::kPlaceholder);
            } else {
                break;  // damaged from here on
            }
            // Skips unknown keys, a style whose entries are used up, and a button named twice.
            if (entry && !isPlaced(entry)) placed.push_back(entry);
        }
    }
    // A wrong or missing header also ends here with nothing placed, so the whole set goes on the
    // bar in the order it was added.
    if (!complete)
        for (auto& entry : set_)
            if (!isPlaced(entry.get())) placed.push_back(entry.get());
    Arrange(placed);
}

void Toolbar::AdoptWidget(QAction* action) {
    QWidget* button = widgetForAction(action);
    // The property is what eventFilter checks to recognise a button, and it keeps a widget from
    // being set up twice.
    if (!button || button->property(kOwnButton).toBool()) return;
    button->setProperty(kOwnButton, true);
    button->setMouseTracking(true);
    button->installEventFilter(this);
    // Applies the current flat setting, which SetFlat could not give to an entry that was off the
    // bar and had no widget.
    if (auto* tool = qobject_cast<QToolButton*>(button)) tool->setAutoRaise(flat_);
}

void Toolbar::Triggered(ToolbarButton& button) {
    // The pressed look is the program's: a click's toggle is undone at once.
    if (button.action_->isCheckable() && button.action_->isChecked() != button.pressed_)
        button.action_->setChecked(button.pressed_);
    if (OnButtonClick) OnButtonClick(button);
}

void Toolbar::SetAlign(int align) {
    if (align != toolbar::kAlignTop && align != toolbar::kAlignLeft) Raise(err::InvalidPropertyValue);
    align_ = align;
    Place();
}

void Toolbar::SetAppearance(int appearance) {
    appearance_ = appearance;
    update();
}

void Toolbar::SetFlat(bool on) {
    flat_ = on;
    for (ToolbarButton* entry : bar_)
        if (auto* tool = qobject_cast<QToolButton*>(widgetForAction(entry->action_))) tool->setAutoRaise(on);
    update();
}

void Toolbar::SetThickness(int pixels) {
    thickness_ = pixels;
    Place();
}

void Toolbar::Place() {
    // The thickness is the width at the left edge and the height at the top. With 26 in a 640 by
    // 480 container the bar is 26 by 480 or 640 by 26.
    if (align_ == toolbar::kAlignLeft) {
        setOrientation(Qt::Vertical);
        setGeometry(0, 0, thickness_, container_->height());
    } else {
        setOrientation(Qt::Horizontal);
        setGeometry(0, 0, container_->width(), thickness_);
    }
}

void Toolbar::paintEvent(QPaintEvent* event) {
    ++paints_;
    // The base paints first, so the edge lines lie on top of its background.
    QToolBar::paintEvent(event);
    if (appearance_ != 1) return;
    // The three-dimensional look: an etched edge toward the window.
    QPainter p(this);
    if (align_ == toolbar::kAlignLeft) {
        p.setPen(QColor(128, 128, 128));
        p.drawLine(width() - 2, 0, width() - 2, height() - 1);
        p.setPen(Qt::white);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    } else {
        p.setPen(Qt::white);
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, height() - 2, width() - 1, height() - 2);
        p.setPen(Qt::white);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container_) {
        if (event->type() == QEvent::Resize) Place();
        // The container still has to handle its own events, so the filter only looks on.
        return false;
    }
    auto* button = qobject_cast<QWidget*>(watched);
    if (!button || !button->property(kOwnButton).toBool()) return QToolBar::eventFilter(watched, event);
    const auto at = [this, button](const QMouseEvent* m) { return QPointF(button->mapTo(this, m->position().toPoint())); };
    // The button takes its mouse events here, and what it leaves goes no further: the bar raised
    // the event for it already.
    const auto deliver = [button, event] {
        // QObject::event is public where the widget classes make it protected; being virtual, it
        // still runs the button's own handling. Returning true then keeps Qt from delivering the
        // event a second time.
        static_cast<QObject*>(button)->event(event);
        event->accept();
        return true;
    };
    switch (event->type()) {
    // Repaints of single buttons count in the total as well, and the button still paints itself.
    case QEvent::Paint: ++paints_; return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A double click on a button is its second click, not the bar's double click.
        auto* m = static_cast<QMouseEvent*>(event);
        const QPointF p = at(m);
        if (OnMouseDown) OnMouseDown(ButtonsOf(m->button()), ShiftOf(m->modifiers()), p.x(), p.y());
        return deliver();
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPointF p = at(m);
        // Runs before the button gets the release, and it is the release that makes the click, so
        // OnMouseUp comes before OnButtonClick.
        if (OnMouseUp) OnMouseUp(ButtonsOf(m->button()), ShiftOf(m->modifiers()), p.x(), p.y());
        return deliver();
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPointF p = at(m);
        // A move has no button of its own, so this passes the set of buttons held, unlike press
        // and release.
        if (OnMouseMove) OnMouseMove(ButtonsOf(m->buttons()), ShiftOf(m->modifiers()), p.x(), p.y());
        return deliver();
    }
    default: return false;
    }
}

}  // namespace rvz
