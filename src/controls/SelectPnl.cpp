/*
 * A group-box panel for one query condition in three styles: a range of two masked edits with pick
 * buttons, a list of chosen values with pick, delete and clear buttons, or a user choice whose
 * check box switches between the two. Its children are built once and wired so that their key,
 * mouse and click events reach the panel's own handlers. Layout places the children from their
 * fonts and the panel's size whenever the caption, words, style, font or size change. CheckRange,
 * run when the focus leaves the panel, puts begin and end in order by value type, with ReadDate
 * normalising date texts for it.
 */
#include "controls/SelectPnl.h"

#include "controls/BitCheckBox.h"
#include "controls/ClientImages.h"
#include "controls/F2Button.h"
#include "controls/PickRequest.h"
#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LibStrs.h"

#include <QApplication>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// One hint per child, in the order SetChildHints pairs them: check box, begin edit, begin button,
// final edit, final button, list, list button, delete button, clear button.
const QStringList kDefaultChildHints = {
    QStringLiteral("用户自定输入方式"),       QStringLiteral("区间选择-起始信息"),
    QStringLiteral("区间选择-起始信息开窗"), QStringLiteral("区间选择-截止信息"),
    QStringLiteral("区间选择-截止信息开窗"), QStringLiteral("多选-己选择的信息"),
    QStringLiteral("多选-信息开窗"),         QStringLiteral("多选-删除一笔信息"),
    QStringLiteral("多选-删除己选信息"),
};

constexpr int kEditHeight = 24;
constexpr int kSmallButton = 23;
constexpr int kGap = 2;

// The integer a text starts with (sign and digits), 0 when it has none.
long long leadingInteger(const QString& text)
{
    // Example: " -12ab" gives -12 and "abc" gives 0; a digit run too long for long long also gives
    // 0, since toLongLong returns 0 on failure.
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+"));
    const auto m = re.match(text.trimmed());
    return m.hasMatch() ? m.captured().toLongLong() : 0;
}

// A plain decimal (sign, digits, fraction) rebuilt without its blanks and redundant signs
// ("-.5" becomes "-0.5", "+3." becomes "3"); any other text comes back as typed.
QString tidiedDecimal(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const auto m = plain.match(text.trimmed());
    // The pattern also matches texts without digits ("", "-", "."), and these come back unchanged.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return text;
    const QString sign = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
    const QString whole = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    const QString fraction = m.captured(3);
    return sign + whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

// The value of a typed number: half- or full-width digits, a sign, a fraction, an exponent and
// thousands grouped by commas. Empty when the text is no number.
std::optional<double> typedNumber(const QString& text)
{
    // Compatibility normalisation turns full-width digits, signs, point and comma into ASCII.
    QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    // Commas are dropped only when they group exactly three digits after a head of one to three:
    // "1,234,567.5" becomes 1234567.5, while "12,34" keeps its comma and then fails as a number.
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]*)?$"));
    if (grouped.match(t).hasMatch())
        t.remove(QLatin1Char(','));
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    // "5." and ".5" are accepted as numbers; a bare "." or a sign alone is not.
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

TSelectPanel::TSelectPanel(TComponent* owner, QWidget* parent)
    : TWidgetControl<QGroupBox>(owner, parent),
      hintWord_(QStringLiteral("区间选择")),
      beginWords_({QStringLiteral("起"), QStringLiteral("起")}),
      finalWords_({QStringLiteral("止"), QStringLiteral("止")}),
      childHints_(kDefaultChildHints),
      dateSign_(QStringLiteral("/"))
{
    PublishEvent(QStringLiteral("OnStyleChanging"), OnStyleChanging);
    PublishEvent(QStringLiteral("OnStyleChange"), OnStyleChange);
    PublishEvent(QStringLiteral("OnTypeClick"), OnTypeClick);
    PublishEvent(QStringLiteral("OnOpenWinClick"), OnOpenWinClick);
    PublishEvent(QStringLiteral("OnDeleteClick"), OnDeleteClick);
    PublishEvent(QStringLiteral("OnClearClick"), OnClearClick);
    PublishEvent(QStringLiteral("OnItemSelect"), OnItemSelect);
    PublishEvent(QStringLiteral("OnItemChange"), OnItemChange);
    PublishEvent(QStringLiteral("OnItemChanging"), OnItemChanging);
    // The children must exist before wiring, hints and layout touch them; Layout returns early
    // until pnlRange_ has been created.
    createChildren();
    wireEvents();
    SetChildHints(childHints_);
    resize(353, 45);
    applyVisibility(style_);
    Layout();
}

TSelectPanel::~TSelectPanel() = default;

void TSelectPanel::createChildren()
{
    chkType_ = new TRukCheckBox(this, this);
    chkType_->setObjectName(QStringLiteral("chkType"));
    chkType_->SetCaption(hintWord_);
    // The box starts with userChoice_'s value, so rangeShownFor and RangeActive agree from the
    // start.
    chkType_->setChecked(userChoice_);

    pnlRange_ = new TPanel(this, this);
    pnlRange_->setObjectName(QStringLiteral("pnlRange"));
    pnlRange_->SetBevelOuter(TPanel::bvNone);
    lblBegin_ = new TLabel(this, pnlRange_);
    lblBegin_->setObjectName(QStringLiteral("lblBegin"));
    edBegin_ = new TRukMaskEdit(this, pnlRange_);
    edBegin_->setObjectName(QStringLiteral("edBegin"));
    btnBegin_ = new TF2Button(this, pnlRange_);
    btnBegin_->setObjectName(QStringLiteral("btnBegin"));
    // The begin and final buttons share pnlRange_ with their edits, so their automatic alignment,
    // which needs a common parent, keeps them beside the edits; layoutRange only leaves room for
    // them.
    btnBegin_->SetControl(edBegin_);
    lblFinal_ = new TLabel(this, pnlRange_);
    lblFinal_->setObjectName(QStringLiteral("lblFinal"));
    edFinal_ = new TRukMaskEdit(this, pnlRange_);
    edFinal_->setObjectName(QStringLiteral("edFinal"));
    btnFinal_ = new TF2Button(this, pnlRange_);
    btnFinal_->setObjectName(QStringLiteral("btnFinal"));
    btnFinal_->SetControl(edFinal_);
    lblFinal_->SetFocusControl(edFinal_);
    lblBegin_->SetFocusControl(edBegin_);

    pnlList_ = new TPanel(this, this);
    pnlList_->setObjectName(QStringLiteral("pnlList"));
    pnlList_->SetBevelOuter(TPanel::bvNone);
    listBox_ = new TRukListView(this, pnlList_);
    listBox_->setObjectName(QStringLiteral("ListBox"));
    listBox_->SetViewStyle(TListView::vsReport);
    listBox_->SetMultiSelect(true);
    listBox_->SetRowSelect(true);
    listBox_->SetReadOnly(true);
    listBox_->SetShowColumnHeaders(false);
    listBox_->SetHideSelection(false);
    listBox_->SetSortByColumnClick(true);
    listBox_->SetColumnCaptions({QStringLiteral("Data")});
    // After every AddItem the list is then sorted when sorting is on, and duplicate captions are
    // dropped.
    listBox_->SetAfterAdd([this] { RemoveDuplicates(); });
    btnList_ = new TF2Button(this, pnlList_);
    btnList_->setObjectName(QStringLiteral("btnList"));
    // The list's button is placed by layoutList in the column of small buttons rather than beside
    // the list.
    btnList_->SetAutoAlign(false);
    btnList_->SetControl(listBox_);
    btnDelete_ = new TSpeedButton(this, pnlList_);
    btnDelete_->setObjectName(QStringLiteral("btnDelete"));
    btnDelete_->SetFlat(true);
    btnDelete_->SetGlyph(ClientGlyph(47));
    btnDelete_->resize(kSmallButton, kSmallButton);
    btnClear_ = new TSpeedButton(this, pnlList_);
    btnClear_->setObjectName(QStringLiteral("btnClear"));
    btnClear_->SetFlat(true);
    btnClear_->SetNumGlyphs(2);
    btnClear_->SetGlyph(ClientGlyph(4, 2));
    btnClear_->resize(kSmallButton, kSmallButton);
    // Runs last because it sets the glyph of all three pick buttons.
    SetGlyphIndex(glyphIndex_);
}

void TSelectPanel::wireEvents()
{
    // The pick buttons: the F2 button itself focuses its control and sends the request; the
    // panel adds its own event afterwards.
    for (TF2Button* b : {btnBegin_, btnFinal_, btnList_}) {
        // Cuts the connection each button made to its own clicked slot, so a click runs only the
        // lambda below. That lambda calls the button's OnClick, which the loop further down points
        // at the panel's OnClick, and then OpenWinClick, so the request is sent once.
        disconnect(b, &QToolButton::clicked, b, nullptr);
        connect(b, &QToolButton::clicked, this, [this, b] {
            b->OnClick(b);
            OpenWinClick(b->Control());
        });
    }
    connect(btnDelete_, &QToolButton::clicked, this, &TSelectPanel::DeleteClick);
    connect(btnClear_, &QToolButton::clicked, this, &TSelectPanel::ClearClick);
    connect(chkType_, &QCheckBox::clicked, this, &TSelectPanel::typeClicked);
    // A font change on any of these children reaches eventFilter and relays out the panel, since
    // their sizes come from their own fonts.
    for (QWidget* measured : std::initializer_list<QWidget*>{chkType_, lblBegin_, edBegin_, lblFinal_, edFinal_})
        measured->installEventFilter(this);

    // Key events of the check box, the edits and the list reach the panel's handlers.
    const QList<TControl*> keyed = {chkType_, edBegin_, edFinal_, listBox_};
    for (TControl* child : keyed) {
        child->OnKeyDown = [this](QObject* s, int& key, int shift) { OnKeyDown(s, key, shift); };
        child->OnKeyUp = [this](QObject* s, int& key, int shift) { OnKeyUp(s, key, shift); };
        child->OnKeyPress = [this](QObject* s, QChar& key) { OnKeyPress(s, key); };
    }
    // Clicks and mouse events of every child: the sender is the edit or list, else the panel.
    const QList<TControl*> all = {chkType_, pnlRange_, lblBegin_, edBegin_, btnBegin_,
                                  lblFinal_, edFinal_,  btnFinal_, pnlList_,  listBox_,
                                  btnList_,  btnDelete_, btnClear_};
    for (TControl* child : all) {
        QObject* sender = (child == edBegin_ || child == edFinal_ || child == listBox_)
                              ? child->self()
                              : static_cast<QObject*>(this);
        child->OnClick = [this, sender](QObject*) { OnClick(sender); };
        child->OnDblClick = [this, sender](QObject*) { OnDblClick(sender); };
        child->OnMouseDown = [this, sender](QObject*, int button, int shift, int x, int y) {
            OnMouseDown(sender, button, shift, x, y);
        };
        child->OnMouseUp = [this, sender](QObject*, int button, int shift, int x, int y) {
            OnMouseUp(sender, button, shift, x, y);
        };
    }
    // The list's own item events, under the panel's names.
    listBox_->OnSelectItem = [this](QObject* s, int item, bool selected) { OnItemSelect(s, item, selected); };
    listBox_->OnChange = [this](QObject* s, int item) { OnItemChange(s, item); };
    listBox_->OnChanging = [this](QObject* s, int item, bool& allow) { OnItemChanging(s, item, allow); };
}

void TSelectPanel::SetCaption(const QString& caption)
{
    setTitle(caption);
    Layout();
}

bool TSelectPanel::rangeShownFor(TSelectStyle style) const
{
    // Reads the check box itself rather than userChoice_, so the panels shown follow what the box
    // shows.
    return style == sp_Range || (style == sp_UserChoice && chkType_->isChecked());
}

bool TSelectPanel::RangeActive() const
{
    return style_ == sp_Range || (style_ == sp_UserChoice && userChoice_);
}

void TSelectPanel::applyVisibility(TSelectStyle style)
{
    chkType_->setVisible(style == sp_UserChoice);
    const bool range = rangeShownFor(style);
    pnlRange_->setVisible(range);
    pnlList_->setVisible(!range);
}

void TSelectPanel::SetStyle(TSelectStyle style)
{
    TSelectStyle next = style;
    bool accept = true;
    // The handler may veto by clearing accept, or replace the style in next; the panel then
    // applies next, not the style asked for.
    OnStyleChanging(this, style_, next, accept);
    if (!accept)
        return;
    const TSelectStyle old = style_;
    applyVisibility(next);
    const bool leavesOrEntersRange = (old == sp_Range) != (next == sp_Range);
    const bool parentLoading = [this] {
        auto* p = dynamic_cast<TSelectPanel*>(parentWidget());
        return p && p->Loading();
    }();
    style_ = next;
    // Only a change into or out of sp_Range swaps sizes: a range panel of 353×45 with 353×120
    // stored becomes 353×120 and stores 353×45. No swap happens while vertical, or while this
    // panel or a TSelectPanel parent is loading.
    if (leavesOrEntersRange && !useVertical_ && !loading_ && !parentLoading) {
        const QSize now = size();
        // The old style's minimum height must not hold the exchanged size; the layout sets the
        // new style's.
        setMinimumHeight(0);
        resize(otherWidth_, otherHeight_);
        otherWidth_ = now.width();
        otherHeight_ = now.height();
    }
    Layout();
    OnStyleChange(this, old, next);
}

void TSelectPanel::SetUserChoice(bool on)
{
    userChoice_ = on;
    // setChecked does not emit clicked, so typeClicked is called directly to relay out and fire
    // OnTypeClick; when the box already shows the value, nothing more runs.
    if (chkType_->isChecked() == on)
        return;
    chkType_->setChecked(on);
    if (style_ == sp_UserChoice)
        typeClicked();
}

void TSelectPanel::typeClicked()
{
    // Outside sp_UserChoice the check box is hidden and its clicks change nothing.
    if (style_ != sp_UserChoice)
        return;
    userChoice_ = chkType_->isChecked();
    Layout();
    applyVisibility(style_);
    OnTypeClick(this);
}

void TSelectPanel::SetHintWord(const QString& word)
{
    hintWord_ = word;
    chkType_->SetCaption(word);
    Layout();
}

void TSelectPanel::SetBeginWords(const QStringList& words)
{
    beginWords_ = words;
    Layout();
}

void TSelectPanel::SetFinalWords(const QStringList& words)
{
    finalWords_ = words;
    Layout();
}

void TSelectPanel::SetChildHints(const QStringList& hints)
{
    const QList<TControl*> children = {chkType_, edBegin_,  btnBegin_, edFinal_, btnFinal_,
                                       listBox_, btnList_, btnDelete_, btnClear_};
    // Hints pair with children by position. A shorter list leaves the remaining children and
    // childHints_ entries as they were, and hints past the ninth are ignored; childHints_ grows
    // only when it was shorter than the new list.
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (i < hints.size())
            children[i]->SetHint(hints[i]);
        if (i < childHints_.size() && i < hints.size())
            childHints_[i] = hints[i];
        else if (i < hints.size())
            childHints_ << hints[i];
    }
}

QString TSelectPanel::EditMask() const
{
    return edBegin_->EditMask();
}

void TSelectPanel::SetEditMask(const QString& mask)
{
    // Both edits always get the same mask, which is why EditMask reads it from the begin edit
    // alone.
    edBegin_->SetEditMask(mask);
    edFinal_->SetEditMask(mask);
}

void TSelectPanel::SetCanOpenWin(bool on)
{
    canOpenWin_ = on;
    Layout();
}

void TSelectPanel::SetGlyphIndex(int index)
{
    // A number the shared list cannot supply gives image 0 to all three buttons.
    glyphIndex_ = index;
    for (TF2Button* b : {btnBegin_, btnFinal_, btnList_})
        b->SetGlyphIndex(ClientImageExists(index) ? index : 0);
}

void TSelectPanel::SetUseVertical(bool on)
{
    // Outside sp_Range the call is ignored and the flag is not stored.
    if (style_ != sp_Range)
        return;
    useVertical_ = on;
    Layout();
}

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate mode)
{
    checkDuplicate_ = mode;
    // Any checking mode turns sorting on, since duplicates are found only among neighbours. They
    // are removed at once while the list is the active input; otherwise they go at the next
    // AddItem.
    if (mode == cd_None)
        return;
    SetSortListBox(true);
    if (!RangeActive())
        RemoveDuplicates();
}

void TSelectPanel::SetSortListBox(bool on)
{
    sortListBox_ = on;
    // Sorting starts by the first column, ascending.
    if (on)
        listBox_->SortBy(0, true);
}

void TSelectPanel::RemoveDuplicates()
{
    // Keeps the column and direction the list already sorts by, using the first column when none
    // is set.
    if (sortListBox_)
        listBox_->SortBy(listBox_->SortColumn() < 0 ? 0 : listBox_->SortColumn(),
                         listBox_->SortAscending());
    if (checkDuplicate_ == cd_None)
        return;
    const Qt::CaseSensitivity cs =
        checkDuplicate_ == cd_CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Runs from the end, so a deletion never shifts the entries still to compare, and only
    // captions count. Example: with "x", "x", "y", at i = 2 "y" differs from "x", and at i = 1 the
    // second "x" is deleted.
    for (int i = listBox_->ItemCount() - 1; i >= 1; --i)
        if (listBox_->Caption(i).compare(listBox_->Caption(i - 1), cs) == 0)
            listBox_->DeleteEntry(i);
}

QStringList TSelectPanel::Items() const
{
    QStringList entries;
    for (int i = 0; i < listBox_->ItemCount(); ++i)
        entries << (QStringList{listBox_->Caption(i)} + listBox_->SubItems(i)).join(QLatin1Char('\t'));
    return entries;
}

void TSelectPanel::SetItems(const QStringList& entries)
{
    listBox_->Clear();
    for (const QString& e : entries)
        listBox_->AddItem(e.split(QLatin1Char('\t')));
}

QStringList TSelectPanel::ColumnCaptions() const
{
    return listBox_->ColumnCaptions();
}

void TSelectPanel::SetColumnCaptions(const QStringList& captions)
{
    listBox_->SetColumnCaptions(captions);
}

bool TSelectPanel::ShowColumnHeader() const
{
    return listBox_->ShowColumnHeaders();
}

void TSelectPanel::SetShowColumnHeader(bool on)
{
    listBox_->SetShowColumnHeaders(on);
}

bool TSelectPanel::ColumnsAutoSize() const
{
    return listBox_->ColumnsAutoSize();
}

void TSelectPanel::SetColumnsAutoSize(bool on)
{
    listBox_->SetColumnsAutoSize(on);
}

bool TSelectPanel::HideSelection() const
{
    return listBox_->HideSelection();
}

void TSelectPanel::SetHideSelection(bool on)
{
    listBox_->SetHideSelection(on);
}

void TSelectPanel::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    // Every descendant, at any depth, gets the same state, overriding a state that was set on a
    // child alone.
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(enabled);
}

void TSelectPanel::SetFocus()
{
    // The panel's focus goes to the input that is shown: the list, or the begin edit.
    if (RangeActive())
        edBegin_->SetFocus();
    else
        listBox_->SetFocus();
}

void TSelectPanel::DoExit()
{
    // The range is put in order before the base exit handling runs.
    CheckRange();
    TControl::DoExit();
}

void TSelectPanel::exchange()
{
    const QString begin = edBegin_->Text();
    edBegin_->SetText(edFinal_->Text());
    edFinal_->SetText(begin);
}

void TSelectPanel::CheckRange()
{
    const QString mask = EditMask();
    QString begin = edBegin_->Text();
    QString end = edFinal_->Text();
    // Unless the mask starts with '!', both texts are trimmed; with such a mask they are compared
    // as they stand.
    if (!mask.startsWith(QLatin1Char('!'))) {
        begin = begin.trimmed();
        end = end.trimmed();
        // A masked text is not written back: re-applying a trimmed text to the mask would
        // shift its characters into the wrong places.
        if (mask.isEmpty()) {
            edBegin_->SetText(begin);
            edFinal_->SetText(end);
        }
    }
    const QString emptyText = edBegin_->EmptyText().trimmed();
    // Nothing is ordered while either side is blank or, with a mask, still equals the edit's empty
    // text.
    if (begin.trimmed().isEmpty() || end.trimmed().isEmpty()
        || (!mask.isEmpty() && (begin.trimmed() == emptyText || end.trimmed() == emptyText)))
        return;
    const bool discarded =
        useDiscard_ && (begin.trimmed() == discard_ || end.trimmed() == discard_);
    switch (valueType_) {
    case vt_Number:
        // Compares the integers the texts start with: begin "20" and end "5" give 5 < 20, so the
        // texts swap; "3.9" counts as 3.
        if (leadingInteger(end) < leadingInteger(begin))
            exchange();
        return;
    case vt_Date:
        if (!autoChangeDateSite_ || discarded)
            return;
        if (dateType_ == dt_NoneCare) {
            // dt_NoneCare compares the raw texts; the other date types compare the eight-digit
            // texts ReadDate builds, which sort in date order.
            if (begin > end)
                exchange();
        } else if (ReadDate(begin) > ReadDate(end)) {
            exchange();
        }
        return;
    case vt_String:
    case vt_Time:
        if (!discarded && begin > end)
            exchange();
        return;
    case vt_Float: {
        // The tidied texts are written back first, but the comparison uses the typed ones: begin
        // "1,000" and end "20" give 1000 and 20, so the edits swap.
        edBegin_->SetText(tidiedDecimal(begin));
        edFinal_->SetText(tidiedDecimal(end));
        // Texts that are no number keep their order.
        const std::optional<double> b = typedNumber(begin);
        const std::optional<double> e = typedNumber(end);
        if (b && e && *e < *b)
            exchange();
        return;
    }
    case vt_OtherMask:
        return;
    }
}

QString TSelectPanel::ReadDate(const QString& text) const
{
    const QString t = text.trimmed();
    // Blank text, the mask's empty text or an empty date sign give an empty result.
    if (t.isEmpty() || t == edBegin_->EmptyText().trimmed() || dateSign_.isEmpty())
        return {};
    QString full = t;
    const qsizetype signs = t.count(dateSign_);
    if (signs == 1) {
        // A month alone: the first day is added where the date type keeps its day.
        const QString day = QStringLiteral("01");
        switch (dateType_) {
        case dt_MMDDYYYY: {
            // With sign "/", dt_MMDDYYYY turns "03/2016" into "03/01/2016", dt_DDMMYYYY turns it
            // into "01/03/2016", and the other types turn "2016/03" into "2016/03/01".
            const qsizetype at = t.indexOf(dateSign_);
            full = t.left(at) + dateSign_ + day + dateSign_ + t.mid(at + dateSign_.size());
            break;
        }
        case dt_DDMMYYYY:
            full = day + dateSign_ + t;
            break;
        default:
            full = t + dateSign_ + day;
            break;
        }
    } else if (signs != 2) {
        // Texts with no sign or with more than two are not dates.
        return {};
    }
    const QStringList parts = full.split(dateSign_);
    int n[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // All three parts must be integers: "2016/03/x" gives an empty result.
        n[i] = parts.value(i).trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    int y = 0, m = 0, d = 0;
    switch (dateType_) {
    case dt_MMDDYYYY:
        m = n[0], d = n[1], y = n[2];
        break;
    case dt_DDMMYYYY:
        d = n[0], m = n[1], y = n[2];
        break;
    case dt_YYMMDD:
    case dt_YYYMMDD:
        // These two types add 1911 to the first number: "105/03/01" gives year 2016 and the text
        // "20160301".
        y = n[0] + 1911, m = n[1], d = n[2];
        break;
    default:
        y = n[0], m = n[1], d = n[2];
        break;
    }
    // Year, month and day are zero-padded to four, two and two digits: "16/3/1" in the default
    // order gives "00160301".
    const QString ymd = QStringLiteral("%1%2%3")
                            .arg(y, 4, 10, QLatin1Char('0'))
                            .arg(m, 2, 10, QLatin1Char('0'))
                            .arg(d, 2, 10, QLatin1Char('0'));
    // Negative parts and years above 9999 are refused first, since their padding would not give
    // eight digits; CheckDate then judges the month and day.
    if (y < 0 || y > 9999 || m < 0 || d < 0 || !vyk::CheckDate(ymd.toStdString()))
        return {};
    return ymd;
}

void TSelectPanel::DeleteClick()
{
    bool accept = true;
    // The handler can veto the deletion by clearing accept.
    OnDeleteClick(this, accept);
    if (accept)
        listBox_->DeleteSelected();
}

void TSelectPanel::ClearClick()
{
    listBox_->Clear();
    listBox_->SetFocus();
    OnClearClick(this);
}

void TSelectPanel::OpenWinClick(QWidget* control)
{
    if (!control)
        return;
    if (auto* c = dynamic_cast<TControl*>(control))
        c->SetFocus();
    // The control is focused first, then the pick request goes to its form, and only after that
    // does OnOpenWinClick fire with the control.
    SendPickRequest(control);
    OnOpenWinClick(this, control);
}

void TSelectPanel::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Layout follows every resize, so the inputs always fill the panel's current size.
    Layout();
}

void TSelectPanel::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Layout();
}

// Every control keeps a font of its own, so a form gives each child its interface font
// separately; the children the layout measures report theirs here.
bool TSelectPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        Layout();
    return QGroupBox::eventFilter(watched, event);
}

// The edits are 24 dots high, or as high as their fonts need when that is more.
int TSelectPanel::editHeight() const
{
    return std::max({kEditHeight, edBegin_->minimumSizeHint().height(), edFinal_->minimumSizeHint().height()});
}

bool TSelectPanel::stacked() const
{
    // The user-choice style always stacks its edits, as UseVertical does for the range style.
    return useVertical_ || style_ == sp_UserChoice;
}

// The height the shown input needs: one line of edits, two stacked lines, or the list with at
// least its first button.
int TSelectPanel::inputHeight() const
{
    if (!rangeShownFor(style_))
        return kSmallButton;
    // Example with 24 px edits: two stacked lines need 2 × 24 + 6 = 54, a single line needs 24,
    // and the list needs one small button's 23.
    return stacked() ? 2 * editHeight() + 3 * kGap : editHeight();
}

void TSelectPanel::Layout()
{
    if (!pnlRange_)
        return;
    const QFontMetrics fm = fontMetrics();
    const int captionHeight = title().isEmpty() ? 0 : fm.height();
    int top = captionHeight + 3;
    if (style_ == sp_UserChoice) {
        const QFontMetrics cfm = chkType_->fontMetrics();
        // The box sits at x 16 on the caption line and is 24 px wider than its caption to make
        // room for its mark.
        chkType_->setGeometry(16, captionHeight + 1,
                              cfm.horizontalAdvance(chkType_->Caption()) + 24, cfm.height() + 2);
        top = chkType_->geometry().bottom() + 1;
    }
    // A panel too low for its font grows, so that no input is cut off.
    setMinimumHeight(top + inputHeight() + 2);
    // Both panels get the same inner rectangle inside a 2 px margin, with only one of them
    // visible. Example: a 353×45 range panel without caption has top 3, an inner area of 349×40
    // and a minimum height of 3 + 24 + 2 = 29.
    const QRect inner(2, top, qMax(0, width() - 4), qMax(0, height() - top - 2));
    pnlRange_->setGeometry(inner);
    pnlList_->setGeometry(inner);
    // Word 1 serves stacked layouts and word 0 the single line; a missing word gives an empty
    // caption.
    lblBegin_->SetCaption(beginWords_.value(stacked() ? 1 : 0));
    lblFinal_->SetCaption(finalWords_.value(stacked() ? 1 : 0));
    for (TF2Button* b : {btnBegin_, btnFinal_, btnList_})
        b->setVisible(canOpenWin_);
    if (stacked())
        layoutVertical(inner.width(), inner.height());
    else
        layoutRange(inner.width(), inner.height());
    // The list is laid out every time, so it is already in place when it is shown.
    layoutList(inner.width(), inner.height());
}

void TSelectPanel::layoutRange(int w, int h)
{
    const int height = editHeight();
    // A pick button is as wide as the edit it serves is high.
    const int button = canOpenWin_ ? height + kGap : 0;
    const int lb = lblBegin_->fontMetrics().horizontalAdvance(lblBegin_->Caption()) + 4;
    const int lf = lblFinal_->fontMetrics().horizontalAdvance(lblFinal_->Caption()) + 4;
    const int spacing = 4;
    // Example: width 349, labels 16 px wide, edit height 24, pick buttons on: free = 349 − 32 − 52
    // − 8 − 4 = 253, so each edit is 126 px and never less than 10.
    const int free = w - lb - lf - 2 * button - 2 * spacing - 2 * kGap;
    const int edit = qMax(10, free / 2);
    const int y = qMax(0, (h - height) / 2);
    int x = 0;
    lblBegin_->setGeometry(x, y, lb, height);
    lblBegin_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    x += lb + kGap;
    edBegin_->setGeometry(x, y, edit, height);
    // The button space after the begin edit is taken by btnBegin_ through its automatic alignment:
    // a 2 px gap plus a square as high as the edit.
    x += edit + button + spacing;
    lblFinal_->setGeometry(x, y, lf, height);
    lblFinal_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    x += lf + kGap;
    edFinal_->setGeometry(x, y, edit, height);
}

void TSelectPanel::layoutVertical(int w, int h)
{
    const int height = editHeight();
    const int button = canOpenWin_ ? height + kGap : 0;
    const int label = qMax(lblBegin_->fontMetrics().horizontalAdvance(lblBegin_->Caption()),
                           lblFinal_->fontMetrics().horizontalAdvance(lblFinal_->Caption()))
                      + 4;
    // The free height is split into three equal gaps: above, between and below the lines.
    const int gap = qMax(0, (h - 2 * height) / 3);
    // Example: height 60 with 24 px edits gives gap 4, so the lines sit at 4 and 32; each edit
    // leaves room for the label, a gap, the pick button and 2 px.
    const int edit = qMax(10, w - label - kGap - button - 2);
    lblBegin_->setGeometry(0, gap, label, height);
    edBegin_->setGeometry(label + kGap, gap, edit, height);
    lblFinal_->setGeometry(0, 2 * gap + height, label, height);
    edFinal_->setGeometry(label + kGap, 2 * gap + height, edit, height);
}

void TSelectPanel::layoutList(int w, int h)
{
    const int column = kSmallButton + kGap;
    // The list leaves a 25 px column on the right for buttons stacked from the top 1 px apart; the
    // pick button heads that column only while pick windows are allowed.
    listBox_->setGeometry(0, 0, qMax(10, w - column), h);
    int y = 0;
    const int x = w - kSmallButton;
    if (canOpenWin_) {
        btnList_->setGeometry(x, y, kSmallButton, kSmallButton);
        y += kSmallButton + 1;
    }
    btnDelete_->setGeometry(x, y, kSmallButton, kSmallButton);
    btnClear_->setGeometry(x, y + kSmallButton + 1, kSmallButton, kSmallButton);
}
