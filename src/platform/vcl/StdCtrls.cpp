/*
 * Builds each standard control on a Qt widget through TWidgetControl and turns the widget's Qt
 * signals into the control's TEvent members; OnChange and OnSelect are also registered by name
 * with PublishEvent. Setters keep the Qt widget and the control's own fields in step. Where a Qt
 * widget has no equivalent, as for a panel's caption or a radio group's columns, the control keeps
 * the value itself and draws it or lays out its buttons. The combo box setters for items and item
 * index block the widget's signals, so they fire no OnChange.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Form.h"
#include "platform/LegacyText.h"

#include <QButtonGroup>
#include <QPainter>
#include <QValidator>

TLabel::TLabel(TComponent* owner, QWidget* parent) : TWidgetControl<QLabel>(owner, parent)
{
    // A label never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
    // With AutoSize on, each new caption resizes the label to fit its text.
    if (autoSize_)
        resize(sizeHint());
}

void TLabel::SetAutoSize(bool on)
{
    autoSize_ = on;
    // Turning AutoSize off keeps the current size; turning it on fits the label at once.
    if (on)
        resize(sizeHint());
}

TEdit::TEdit(TComponent* owner, QWidget* parent) : TWidgetControl<QLineEdit>(owner, parent, clWindow)
{
    PublishEvent(QStringLiteral("OnChange"), OnChange);
    resize(121, 21);
    // QLineEdit emits textChanged for changes made from code as well as typing, so
    // changeSuppressed_ is the only way to set text without firing OnChange.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!changeSuppressed_)
            OnChange(this);
    });
}

namespace {

// Limits typing to a length in legacy bytes, where a Chinese character takes two, the way the
// database columns behind the edits count.
class LegacyLengthValidator : public QValidator {
public:
    LegacyLengthValidator(int maxBytes, QObject* parent) : QValidator(parent), max_(maxBytes) {}
    State validate(QString& input, int&) const override
    {
        // The whole proposed input is measured in its UTF-8 form with vyk::legacyByteLength.
        // Invalid makes QLineEdit refuse the keystroke or paste that would pass the limit.
        return vyk::legacyByteLength(input.toStdString()) <= max_ ? Acceptable : Invalid;
    }

private:
    int max_;
};

} // namespace

void TEdit::SetMaxLength(int length)
{
    // A negative length is treated as 0, meaning no limit.
    maxLength_ = length < 0 ? 0 : length;
    // Qt still caps characters; 32767 is QLineEdit's own default, and with a limit the byte
    // validator is the stricter check.
    setMaxLength(maxLength_ == 0 ? 32767 : maxLength_);
    // The old validator is deleted first; otherwise each call would leave another one owned by the
    // edit.
    delete validator();
    setValidator(maxLength_ == 0 ? nullptr : new LegacyLengthValidator(maxLength_, this));
}

void TEdit::SetPasswordChar(QChar c)
{
    passwordChar_ = c;
    // Only null versus non-null matters to the widget: Qt masks with its own character, and the
    // stored one is only returned by PasswordChar.
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

TMemo::TMemo(TComponent* owner, QWidget* parent)
    : TWidgetControl<QPlainTextEdit>(owner, parent, clWindow)
{
    PublishEvent(QStringLiteral("OnChange"), OnChange);
    // Setting Lines or Text from code also fires OnChange.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { OnChange(this); });
}

QStringList TMemo::Lines() const
{
    const QString text = toPlainText();
    // Empty text is no lines; otherwise the text splits on '\n', so "a\n" gives ["a",""].
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

TButton::TButton(TComponent* owner, QWidget* parent) : TWidgetControl<QPushButton>(owner, parent)
{
    resize(75, 25);
    // Without this, a button would become the dialog's default whenever it gets focus.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        // The modal result is passed before OnClick runs. Click() goes through this same path,
        // because click() emits clicked.
        PassModalResult(this, modalResult_);
        OnClick(this);
    });
}

void TButton::Click()
{
    click();
}

TCheckBox::TCheckBox(TComponent* owner, QWidget* parent) : TWidgetControl<QCheckBox>(owner, parent)
{
    // QCheckBox emits clicked only for user clicks, not for setChecked.
    connect(this, &QCheckBox::clicked, this, [this] { OnClick(this); });
}

void TCheckBox::SetChecked(bool on)
{
    // Setting the state it already has fires nothing.
    if (on == isChecked())
        return;
    setChecked(on);
    OnClick(this);
}

TRadioButton::TRadioButton(TComponent* owner, QWidget* parent)
    : TWidgetControl<QRadioButton>(owner, parent)
{
    connect(this, &QRadioButton::clicked, this, [this] { OnClick(this); });
}

TComboBox::TComboBox(TComponent* owner, QWidget* parent)
    : TWidgetControl<QComboBox>(owner, parent, clWindow)
{
    PublishEvent(QStringLiteral("OnChange"), OnChange);
    PublishEvent(QStringLiteral("OnSelect"), OnSelect);
    // Applies the editable state that matches the default style.
    SetStyle(csDropDown);
    // activated comes only from a user choosing an item; OnSelect fires before OnChange.
    connect(this, &QComboBox::activated, this, [this] {
        OnSelect(this);
        OnChange(this);
    });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // A drop-down list has no typed text, so only the other styles report edits as changes.
        if (style_ != csDropDownList)
            OnChange(this);
    });
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    // Only the drop-down list refuses text that is not one of its items.
    setEditable(style == csDropDown || style == csSimple || style == csOwnerDrawVariable);
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList& items)
{
    const int index = currentIndex();
    // Text typed into a drop-down that is none of the items survives the new items.
    const QString typed = isEditable() && index < 0 ? currentText() : QString();
    // Signals stay blocked while the list is cleared and refilled, so replacing items fires no
    // OnChange.
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    // The old index survives only when the new list is long enough: index 3 with two new items
    // gives -1.
    setCurrentIndex(index < count() ? index : -1);
    if (isEditable() && currentIndex() < 0)
        setEditText(typed);
}

void TComboBox::SetItemIndex(int index)
{
    const QSignalBlocker block(this);
    // An index out of range clears the selection, and no event fires.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TComboBox::SetText(const QString& text)
{
    if (isEditable()) {
        // Edit text is set with signals live, so an editable style fires OnChange here.
        setEditText(text);
        return;
    }
    // Non-editable styles select the item with exactly that text, or none when no item has it.
    SetItemIndex(findText(text));
}

TListBox::TListBox(TComponent* owner, QWidget* parent)
    : TWidgetControl<QListWidget>(owner, parent, clWindow)
{
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void TListBox::SetItems(const QStringList& items)
{
    // Clearing also drops the current row and selection.
    clear();
    addItems(items);
}

void TListBox::SetMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
}

void TListBox::SetSorted(bool on)
{
    setSortingEnabled(on);
    // Sorting is applied to the existing items at once; turning it off keeps their current order.
    if (on)
        sortItems();
}

TGroupBox::TGroupBox(TComponent* owner, QWidget* parent) : TWidgetControl<QGroupBox>(owner, parent)
{
    resize(185, 105);
}

TRadioGroup::TRadioGroup(TComponent* owner, QWidget* parent)
    : TWidgetControl<QGroupBox>(owner, parent), group_(new QButtonGroup(this))
{
    resize(185, 105);
    connect(group_, &QButtonGroup::idClicked, this, [this] { OnClick(this); });
}

void TRadioGroup::SetItems(const QStringList& items)
{
    // The checked index is read before the old buttons go, so it can be restored.
    const int index = ItemIndex();
    for (QAbstractButton* b : group_->buttons())
        delete b;
    items_ = items;
    for (int i = 0; i < items.size(); ++i) {
        // Button ids equal item positions, which ItemIndex and arrange rely on. show() is needed
        // because the buttons are created after their parent may already be visible.
        auto* b = new QRadioButton(items[i], this);
        group_->addButton(b, i);
        b->show();
    }
    // The old index is kept if it still exists; otherwise no button is checked.
    SetItemIndex(index < items.size() ? index : -1);
    arrange();
}

int TRadioGroup::ItemIndex() const
{
    // -1 when no button is checked.
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    // No button checked: the group must stop being exclusive for a moment to clear it.
    if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

void TRadioGroup::SetColumns(int columns)
{
    // At least one column, so arrange never divides by zero.
    columns_ = columns < 1 ? 1 : columns;
    arrange();
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Buttons are laid out again each time the box size changes.
    arrange();
}

void TRadioGroup::arrange()
{
    const auto buttons = group_->buttons();
    if (buttons.isEmpty())
        return;
    // The first row starts below the caption text.
    const int top = fontMetrics().height() + 4;
    // Items fill columns top to bottom: 5 buttons in 2 columns give 3 rows, with buttons 0 to 2 in
    // column 0 and buttons 3 to 4 in column 1.
    const int rows = int((buttons.size() + columns_ - 1) / columns_);
    // 8 pixels of margin are left on each side of the columns.
    const int colWidth = (width() - 16) / columns_;
    const int rowHeight = qMax(1, (height() - top - 4) / qMax(1, rows));
    for (int i = 0; i < buttons.size(); ++i) {
        const int col = i / rows;
        const int row = i % rows;
        // Each button is at most one text line plus 6 pixels high, even when rows are taller.
        group_->button(i)->setGeometry(8 + col * colWidth, top + row * rowHeight, colWidth,
                                       qMin(rowHeight, fontMetrics().height() + 6));
    }
}

TPanel::TPanel(TComponent* owner, QWidget* parent) : TWidgetControl<QFrame>(owner, parent)
{
    resize(185, 41);
    // A new panel starts raised, matching bevel_'s default.
    SetBevelOuter(bvRaised);
}

void TPanel::SetCaption(const QString& caption)
{
    caption_ = caption;
    // The caption is painted by paintEvent, so the panel has to be repainted.
    update();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    bevel_ = bevel;
    switch (bevel) {
    case bvLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case bvRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    // bvNone and bvSpace both draw no frame.
    default:
        setFrameStyle(QFrame::NoFrame);
        break;
    }
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter p(this);
    // The caption is drawn centred inside the frame, after the frame itself.
    p.drawText(contentsRect(), Qt::AlignCenter, caption_);
}
