/*
 * Implements the common controls on top of Qt widgets. A tab sheet finds its page control by
 * walking up its parents, so its caption and tab visibility are kept on the sheet and pushed to
 * the tab widget when one is found. The page control sends every change of page, from code or from
 * a click on a tab, through SetActivePageIndex, where OnChanging can refuse it. Tool buttons read
 * their icons from the image list of the tool bar they sit on, and the bar re-applies them
 * whenever the list or the set of buttons changes.
 */
#include "platform/vcl/ComCtrls.h"

#include "platform/vcl/ImageList.h"
#include "platform/vcl/Menus.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

#include <limits>

// OnShow and OnHide are only registered here so they can be reached by name.
TTabSheet::TTabSheet(TComponent* owner, QWidget* parent) : TWidgetControl<QWidget>(owner, parent)
{
    PublishEvent(QStringLiteral("OnShow"), OnShow);
    PublishEvent(QStringLiteral("OnHide"), OnHide);
}

// Null while the sheet is not a page of a tab widget, so each caller checks before using it.
QTabWidget* TTabSheet::pages() const
{
    // A page sits in the tab widget's stack, two parents up.
    QWidget* stack = parentWidget();
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

void TTabSheet::SetCaption(const QString& caption)
{
    caption_ = caption;
    // Without a page control only caption_ changes; AddPage later reads it through Caption().
    if (QTabWidget* p = pages())
        p->setTabText(p->indexOf(this), caption);
}

int TTabSheet::PageIndex() const
{
    QTabWidget* p = pages();
    // indexOf takes a non-const widget, hence the cast; -1 when the sheet belongs to no page
    // control.
    return p ? p->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

void TTabSheet::SetTabVisible(bool on)
{
    // Kept on the sheet so that AddPage can apply it to the tab it creates.
    tabVisible_ = on;
    if (QTabWidget* p = pages())
        p->setTabVisible(p->indexOf(this), on);
}

TPageControl::TPageControl(TComponent* owner, QWidget* parent)
    : TWidgetControl<QTabWidget>(owner, parent)
{
    PublishEvent(QStringLiteral("OnChange"), OnChange);
    PublishEvent(QStringLiteral("OnChanging"), OnChanging);
    resize(289, 193);
    // The filter routes mouse presses on the tabs through eventFilter, so that a click asks
    // OnChanging before the page changes.
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this] { OnChange(this); });
}

void TPageControl::AddPage(TTabSheet* sheet)
{
    // Adding the first tab makes it current and emits currentChanged; blocking the signals keeps
    // OnChange from firing for a page that was merely added.
    const QSignalBlocker block(this);
    addTab(sheet, sheet->Caption());
    setTabVisible(indexOf(sheet), sheet->TabVisible());
}

TTabSheet* TPageControl::Pages(int index) const
{
    return dynamic_cast<TTabSheet*>(QTabWidget::widget(index));
}

void TPageControl::SetActivePage(TTabSheet* sheet)
{
    SetActivePageIndex(indexOf(sheet));
}

void TPageControl::SetActivePageIndex(int index)
{
    // An index out of range, or the current page again, returns before OnChanging is asked: with
    // three pages, index 3 or -1 does nothing.
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    bool allowChange = true;
    OnChanging(this, allowChange);
    // setCurrentIndex emits currentChanged, which fires OnChange through the connection made in
    // the constructor.
    if (allowChange)
        setCurrentIndex(index);
}

bool TPageControl::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a tab asks OnChanging first; a refusal keeps the current page.
    if (watched == tabBar() && event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const int tab = tabBar()->tabAt(me->position().toPoint());
        if (tab >= 0 && tab != currentIndex()) {
            SetActivePageIndex(tab);
            // Consuming the press stops the tab bar from switching by itself; a press on the
            // current tab or beside the tabs (tab -1) goes on to the tab bar.
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

TStatusBar::TStatusBar(TComponent* owner, QWidget* parent) : TWidgetControl<QFrame>(owner, parent)
{
    resize(400, 19);
}

void TStatusBar::SetPanels(const QStringList& texts)
{
    texts_ = texts;
    update();
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    if (index < 0)
        return;
    // Missing panels are padded with empty texts: index 2 on an empty list gives three panels, the
    // first two blank.
    while (texts_.size() <= index)
        texts_ << QString();
    texts_[index] = text;
    update();
}

void TStatusBar::SetPanelWidth(int index, int width)
{
    if (index < 0)
        return;
    // Padding with 50 matches the default that PanelWidth answers for panels with no width of
    // their own.
    while (widths_.size() <= index)
        widths_ << 50;
    widths_[index] = width;
    update();
}

void TStatusBar::SetSimplePanel(bool on)
{
    simple_ = on;
    update();
}

void TStatusBar::SetSimpleText(const QString& text)
{
    simpleText_ = text;
    update();
}

void TStatusBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    if (simple_) {
        // In simple mode only the simple text is drawn, inset 4 pixels, and the panels are not
        // painted.
        p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, simpleText_);
        return;
    }
    int x = 0;
    for (int i = 0; i < texts_.size(); ++i) {
        // The last panel takes the rest of the bar.
        const int w = i == texts_.size() - 1 ? width() - x : PanelWidth(i);
        // With a 400-pixel bar and two panels of the default width, the first gets 50 and the last
        // 350; each rectangle is 2 pixels narrower, leaving a gap before the next.
        const QRect r(x, 1, w - 2, height() - 2);
        p.setPen(palette().color(QPalette::Mid));
        // Shrinking by one pixel keeps the outline inside r, since drawRect's pen reaches one
        // pixel past the rectangle's width and height.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, texts_[i]);
        x += w;
    }
}

TProgressBar::TProgressBar(TComponent* owner, QWidget* parent)
    : TWidgetControl<QProgressBar>(owner, parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

TSpinEdit::TSpinEdit(TComponent* owner, QWidget* parent)
    : TWidgetControl<QSpinBox>(owner, parent, clWindow)
{
    PublishEvent(QStringLiteral("OnChange"), OnChange);
    // Both limits start at zero, so a new spin edit accepts any int.
    applyRange();
    connect(this, &QSpinBox::valueChanged, this, [this] { OnChange(this); });
}

void TSpinEdit::SetMinValue(int v)
{
    min_ = v;
    applyRange();
}

void TSpinEdit::SetMaxValue(int v)
{
    max_ = v;
    applyRange();
}

void TSpinEdit::applyRange()
{
    // Zero for both limits means no limits; otherwise the maximum is raised to the minimum:
    // MinValue 10 with MaxValue 5 gives the range 10 to 10, and MinValue 5 with MaxValue still 0
    // gives 5 to 5.
    if (min_ == 0 && max_ == 0)
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        setRange(min_, qMax(min_, max_));
}

TToolButton::TToolButton(TComponent* owner, QWidget* parent)
    : TWidgetControl<QToolButton>(owner, parent)
{
    // OnClick comes only from the clicked signal, which also fires for click() and the keyboard.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] { OnClick(this); });
}

void TToolButton::SetImageIndex(int index)
{
    imageIndex_ = index;
    applyImage();
}

void TToolButton::applyImage()
{
    // A button whose parent is not a tool bar, a bar with no image list, or an index the list has
    // no image for all give an empty icon.
    auto* bar = qobject_cast<TToolBar*>(parentWidget());
    TImageList* images = bar ? bar->Images() : nullptr;
    setIcon(images && images->HasImage(imageIndex_) ? QIcon(images->GetBitmap(imageIndex_))
                                                    : QIcon());
}

void TToolButton::SetStyle(TToolButtonStyle style)
{
    style_ = style;
    setCheckable(style == tbsCheck);
    setEnabled(style != tbsSeparator && style != tbsDivider);
    // MenuButtonPopup gives a drop-down button a separate arrow that opens its menu; the other
    // styles use DelayedPopup.
    setPopupMode(style == tbsDropDown ? QToolButton::MenuButtonPopup
                                      : QToolButton::DelayedPopup);
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu)
{
    menu_ = menu;
    setMenu(menu);
}

TToolBar::TToolBar(TComponent* owner, QWidget* parent) : TWidgetControl<QToolBar>(owner, parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TToolBar::AddButton(TToolButton* button)
{
    // Separator and divider styles put a tool bar separator in place of the button, so Style must
    // be set before the button is added; the button is still listed in buttons_.
    if (button->Style() == TToolButton::tbsSeparator || button->Style() == TToolButton::tbsDivider)
        addSeparator();
    else
        addWidget(button);
    buttons_ << button;
    // Re-applying the image index lets the button pick up the bar's image list, which applyImage
    // reads from its parent.
    button->SetImageIndex(button->ImageIndex());
    button->setToolButtonStyle(toolButtonStyle());
}

TImageList* TToolBar::Images() const
{
    return images_;
}

void TToolBar::SetImages(TImageList* images)
{
    images_ = images;
    // Each listed button looks up its image again in the new list; a null list clears their icons.
    for (TToolButton* b : buttons_)
        b->SetImageIndex(b->ImageIndex());
}

void TToolBar::SetFlat(bool on)
{
    flat_ = on;
    for (TToolButton* b : buttons_)
        b->setAutoRaise(on);
}

void TToolBar::SetShowCaptions(bool on)
{
    showCaptions_ = on;
    setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    for (TToolButton* b : buttons_)
        b->setToolButtonStyle(toolButtonStyle());
}
