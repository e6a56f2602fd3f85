#pragma once
// TSelectPanel: the range condition panel. One framed control takes a condition on one field as
// a range (edBegin, edFinal) or as a list of chosen values (ListBox), or lets the user choose
// between the two with a check box. It owns its children and forwards their events, checks the
// order of begin and end when the focus leaves it, and asks its form for pick windows.

#include "platform/vcl/Control.h"

#include <QGroupBox>

class TLabel;
class TPanel;
class TRukCheckBox;
class TRukListView;
class TRukMaskEdit;
class TF2Button;
class TSpeedButton;

class TSelectPanel : public TWidgetControl<QGroupBox> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TSelectStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(bool UserChoice READ UserChoice WRITE SetUserChoice)
    Q_PROPERTY(QString HintWord READ HintWord WRITE SetHintWord)
    Q_PROPERTY(QStringList BeginWords READ BeginWords WRITE SetBeginWords)
    Q_PROPERTY(QStringList FinalWords READ FinalWords WRITE SetFinalWords)
    Q_PROPERTY(QStringList ChildHints READ ChildHints WRITE SetChildHints)
    Q_PROPERTY(TValueType ValueType READ ValueType WRITE SetValueType)
    Q_PROPERTY(TDateType DateType READ DateType WRITE SetDateType)
    Q_PROPERTY(QString DateSign READ DateSign WRITE SetDateSign)
    Q_PROPERTY(bool AutoChangeDateSite READ AutoChangeDateSite WRITE SetAutoChangeDateSite)
    Q_PROPERTY(QString Discard READ Discard WRITE SetDiscard)
    Q_PROPERTY(bool UseDiscard READ UseDiscard WRITE SetUseDiscard)
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(bool CanOpenWin READ CanOpenWin WRITE SetCanOpenWin)
    Q_PROPERTY(int GlyphIndex READ GlyphIndex WRITE SetGlyphIndex)
    Q_PROPERTY(bool UseVertical READ UseVertical WRITE SetUseVertical)
    Q_PROPERTY(int OtherWidth READ OtherWidth WRITE SetOtherWidth)
    Q_PROPERTY(int OtherHeight READ OtherHeight WRITE SetOtherHeight)
    Q_PROPERTY(TCheckDuplicate CheckDuplicate READ CheckDuplicate WRITE SetCheckDuplicate)
    Q_PROPERTY(bool SortListBox READ SortListBox WRITE SetSortListBox)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QStringList ColumnCaptions READ ColumnCaptions WRITE SetColumnCaptions)
    Q_PROPERTY(bool ShowColumnHeader READ ShowColumnHeader WRITE SetShowColumnHeader)
    Q_PROPERTY(bool ColumnsAutoSize READ ColumnsAutoSize WRITE SetColumnsAutoSize)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)

public:
    enum TSelectStyle { sp_Range, sp_Discrete, sp_UserChoice };
    Q_ENUM(TSelectStyle)
    enum TValueType { vt_String, vt_Number, vt_Date, vt_Time, vt_Float, vt_OtherMask };
    Q_ENUM(TValueType)
    enum TDateType { dt_NoneCare, dt_YYYYMMDD, dt_MMDDYYYY, dt_DDMMYYYY, dt_YYMMDD, dt_YYYMMDD };
    Q_ENUM(TDateType)
    enum TCheckDuplicate { cd_None, cd_CheckCase, cd_CaseInsensitive };
    Q_ENUM(TCheckDuplicate)

    // Before a style change: the handler may change NewStyle or clear Accept.
    TEvent<TSelectStyle /*NowStyle*/, TSelectStyle& /*NewStyle*/, bool& /*Accept*/> OnStyleChanging;
    TEvent<TSelectStyle /*OldStyle*/, TSelectStyle /*NewStyle*/> OnStyleChange;
    TNotifyEvent OnTypeClick;
    // Sender is the panel, Control the edit or list whose pick button was pressed.
    TEvent<QObject* /*Control*/> OnOpenWinClick;
    TEvent<bool& /*Accept*/> OnDeleteClick;
    TNotifyEvent OnClearClick;
    // The list's own item events, with the list as the sender.
    TEvent<int /*Item*/, bool /*Selected*/> OnItemSelect;
    TEvent<int /*Item*/> OnItemChange;
    TEvent<int /*Item*/, bool& /*AllowChange*/> OnItemChanging;

    explicit TSelectPanel(TComponent* owner, QWidget* parent = nullptr);
    ~TSelectPanel() override;

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption);

    TSelectStyle Style() const { return style_; }
    // OnStyleChanging may change the new style or refuse; see the class comment in the .cpp.
    void SetStyle(TSelectStyle style);
    bool UserChoice() const { return userChoice_; }
    void SetUserChoice(bool on);
    // Whether begin and end (not the list) are the active input.
    bool RangeActive() const;

    QString HintWord() const { return hintWord_; }
    void SetHintWord(const QString& word);
    QStringList BeginWords() const { return beginWords_; }
    void SetBeginWords(const QStringList& words);
    QStringList FinalWords() const { return finalWords_; }
    void SetFinalWords(const QStringList& words);
    QStringList ChildHints() const { return childHints_; }
    // A shorter list leaves the remaining children's hints as they are.
    void SetChildHints(const QStringList& hints);

    TValueType ValueType() const { return valueType_; }
    void SetValueType(TValueType type) { valueType_ = type; }
    TDateType DateType() const { return dateType_; }
    void SetDateType(TDateType type) { dateType_ = type; }
    QString DateSign() const { return dateSign_; }
    void SetDateSign(const QString& sign) { dateSign_ = sign; }
    bool AutoChangeDateSite() const { return autoChangeDateSite_; }
    void SetAutoChangeDateSite(bool on) { autoChangeDateSite_ = on; }
    QString Discard() const { return discard_; }
    void SetDiscard(const QString& value) { discard_ = value; }
    bool UseDiscard() const { return useDiscard_; }
    void SetUseDiscard(bool on) { useDiscard_ = on; }
    QString EditMask() const;
    void SetEditMask(const QString& mask);
    bool CanOpenWin() const { return canOpenWin_; }
    void SetCanOpenWin(bool on);
    int GlyphIndex() const { return glyphIndex_; }
    void SetGlyphIndex(int index);
    bool UseVertical() const { return useVertical_; }
    // Only takes effect in sp_Range.
    void SetUseVertical(bool on);
    int OtherWidth() const { return otherWidth_; }
    void SetOtherWidth(int w) { otherWidth_ = w; }
    int OtherHeight() const { return otherHeight_; }
    void SetOtherHeight(int h) { otherHeight_ = h; }
    TCheckDuplicate CheckDuplicate() const { return checkDuplicate_; }
    // Anything but cd_None also switches SortListBox on.
    void SetCheckDuplicate(TCheckDuplicate mode);
    bool SortListBox() const { return sortListBox_; }
    void SetSortListBox(bool on);

    // The list entries, each as its caption and sub-texts joined by tabs.
    QStringList Items() const;
    void SetItems(const QStringList& entries);
    QStringList ColumnCaptions() const;
    void SetColumnCaptions(const QStringList& captions);
    bool ShowColumnHeader() const;
    void SetShowColumnHeader(bool on);
    bool ColumnsAutoSize() const;
    void SetColumnsAutoSize(bool on);
    bool HideSelection() const;
    void SetHideSelection(bool on);

    // The children that forms read and colour.
    TRukMaskEdit* edBegin() const { return edBegin_; }
    TRukMaskEdit* edFinal() const { return edFinal_; }
    TRukListView* ListBox() const { return listBox_; }
    TRukCheckBox* TypeCheckBox() const { return chkType_; }
    TF2Button* BeginButton() const { return btnBegin_; }
    TF2Button* FinalButton() const { return btnFinal_; }
    TF2Button* ListButton() const { return btnList_; }
    TSpeedButton* DeleteButton() const { return btnDelete_; }
    TSpeedButton* ClearButton() const { return btnClear_; }

    // While loading from a stored layout a style change keeps the size.
    void SetLoading(bool on) { loading_ = on; }
    bool Loading() const { return loading_; }

    void SetEnabled(bool enabled) override;
    void SetFocus() override;
    // The leave check, then OnExit.
    void DoExit() override;

    // Sorting and duplicate removal of the list as the properties ask.
    void RemoveDuplicates();
    // Removes the selected entries after OnDeleteClick accepted.
    void DeleteClick();
    // Empties the list, focuses it and fires OnClearClick.
    void ClearClick();
    // Focuses the control, sends the pick request, fires OnOpenWinClick.
    void OpenWinClick(QWidget* control);
    // The exchange of begin and end by value type (the first part of leaving the panel).
    void CheckRange();
    // A date text read by DateType and DateSign as "yyyymmdd", or "" when it is no date.
    QString ReadDate(const QString& text) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createChildren();
    void wireEvents();
    void applyVisibility(TSelectStyle style);
    void Layout();
    int editHeight() const;
    bool stacked() const;
    int inputHeight() const;
    void layoutRange(int w, int h);
    void layoutVertical(int w, int h);
    void layoutList(int w, int h);
    void typeClicked();
    bool rangeShownFor(TSelectStyle style) const;
    void exchange();

    TSelectStyle style_ = sp_Range;
    bool userChoice_ = true;
    QString hintWord_;
    QStringList beginWords_;
    QStringList finalWords_;
    QStringList childHints_;
    TValueType valueType_ = vt_String;
    TDateType dateType_ = dt_NoneCare;
    QString dateSign_;
    bool autoChangeDateSite_ = true;
    QString discard_;
    bool useDiscard_ = false;
    bool canOpenWin_ = true;
    int glyphIndex_ = 8;
    bool useVertical_ = false;
    int otherWidth_ = 200;
    int otherHeight_ = 105;
    TCheckDuplicate checkDuplicate_ = cd_None;
    bool sortListBox_ = false;
    bool loading_ = false;

    TRukCheckBox* chkType_ = nullptr;
    TPanel* pnlRange_ = nullptr;
    TLabel* lblBegin_ = nullptr;
    TRukMaskEdit* edBegin_ = nullptr;
    TF2Button* btnBegin_ = nullptr;
    TLabel* lblFinal_ = nullptr;
    TRukMaskEdit* edFinal_ = nullptr;
    TF2Button* btnFinal_ = nullptr;
    TPanel* pnlList_ = nullptr;
    TRukListView* listBox_ = nullptr;
    TF2Button* btnList_ = nullptr;
    TSpeedButton* btnDelete_ = nullptr;
    TSpeedButton* btnClear_ = nullptr;
};
