/*
 * Declares the common controls, each a TWidgetControl over a Qt widget whose published values are
 * Q_PROPERTY entries so they can be read and written by name. Page control and tab sheet work as a
 * pair: sheets are added with AddPage, and a sheet only reaches its page control through its
 * parent widgets. Tool bar and tool buttons are a second pair: the bar owns the list of buttons
 * and the image list, and each button reads its icon from the bar it sits on. Events are public
 * TNotifyEvent or TChangingEvent members that the constructors register under their published
 * names.
 */
#pragma once
// Common controls: page control with tab sheets, status bar with panels, progress bar, tool bar
// with tool buttons (drop-down buttons open a pop-up menu), spin edit and image list.

#include "platform/vcl/Control.h"
#include "platform/vcl/Menus.h"

#include <QFrame>
#include <QPixmap>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

class TImageList;

// One page of a TPageControl; it keeps its own caption and tab visibility so they hold before and
// after it is added.
class TTabSheet : public TWidgetControl<QWidget> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int PageIndex READ PageIndex)
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)

public:
    // Registered under these names by the constructor.
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

    explicit TTabSheet(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int PageIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool on);

private:
    // The tab widget the sheet is a page of, found two parents up, or null.
    QTabWidget* pages() const;

    QString caption_;
    bool tabVisible_ = true;
};

// A tab widget of TTabSheet pages in which every change of page is first offered to OnChanging.
class TPageControl : public TWidgetControl<QTabWidget> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE SetActivePageIndex)
    Q_PROPERTY(int PageCount READ PageCount)

public:
    TNotifyEvent OnChange;
    // Called with allowChange set to true; a handler that sets it to false keeps the current page.
    TChangingEvent OnChanging;

    explicit TPageControl(TComponent* owner, QWidget* parent = nullptr);
    // Appends a sheet (the sheet becomes a page of this control).
    void AddPage(TTabSheet* sheet);
    int PageCount() const { return count(); }
    // Null for an index out of range and for a page that is not a TTabSheet.
    TTabSheet* Pages(int index) const;
    // Null while the control has no pages, as currentIndex is then -1.
    TTabSheet* ActivePage() const { return Pages(currentIndex()); }
    void SetActivePage(TTabSheet* sheet);
    int ActivePageIndex() const { return currentIndex(); }
    // OnChanging (var AllowChange) may refuse; OnChange follows an accepted change.
    void SetActivePageIndex(int index);

protected:
    // Watches only the tab bar, for mouse presses on a tab other than the current one.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A frame that paints its panels itself: texts_ sets how many panels there are, widths_ how wide
// each but the last is.
class TStatusBar : public TWidgetControl<QFrame> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QStringList Panels READ Panels WRITE SetPanels)
    Q_PROPERTY(bool SimplePanel READ SimplePanel WRITE SetSimplePanel)
    Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)

public:
    explicit TStatusBar(TComponent* owner, QWidget* parent = nullptr);
    // The texts of the panels.
    QStringList Panels() const { return texts_; }
    void SetPanels(const QStringList& texts);
    void SetPanelText(int index, const QString& text);
    // 50 pixels for any panel that was given no width.
    int PanelWidth(int index) const { return widths_.value(index, 50); }
    void SetPanelWidth(int index, int width);
    bool SimplePanel() const { return simple_; }
    void SetSimplePanel(bool on);
    QString SimpleText() const { return simpleText_; }
    void SetSimpleText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList texts_;
    // May hold fewer or more entries than texts_; the width of the last panel is never used, as
    // that panel fills the rest of the bar.
    QList<int> widths_;
    bool simple_ = false;
    QString simpleText_;
};

// Min, Max and Position map straight onto the range and value of QProgressBar.
class TProgressBar : public TWidgetControl<QProgressBar> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(int Min READ minimum WRITE setMinimum)
    Q_PROPERTY(int Max READ maximum WRITE setMaximum)
    Q_PROPERTY(int Position READ value WRITE setValue)

public:
    explicit TProgressBar(TComponent* owner, QWidget* parent = nullptr);
};

// OnChange fires on each change of the value, whether typed, stepped or set from code.
class TSpinEdit : public TWidgetControl<QSpinBox> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(int Value READ value WRITE setValue)
    Q_PROPERTY(int MinValue READ minimum WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ maximum WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ singleStep WRITE setSingleStep)
    Q_PROPERTY(QString Text READ Text)

public:
    TNotifyEvent OnChange;

    explicit TSpinEdit(TComponent* owner, QWidget* parent = nullptr);
    // MinValue = MaxValue = 0 means no limits, as in the original.
    void SetMinValue(int v);
    void SetMaxValue(int v);
    QString Text() const { return text(); }

private:
    void applyRange();
    // The limits as last set, kept apart from the box's range: while both are zero, minimum() and
    // maximum() and so MinValue and MaxValue read the int limits, not zero.
    int min_ = 0;
    int max_ = 0;
};

class TToolButton : public TWidgetControl<QToolButton> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(TToolButtonStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(TPopupMenu* DropdownMenu READ DropdownMenu WRITE SetDropdownMenu)

public:
    // Check makes the button checkable, Separator and Divider disable it and put a separator on
    // the bar, DropDown adds a menu arrow.
    enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
    Q_ENUM(TToolButtonStyle)

    explicit TToolButton(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle style);
    TPopupMenu* DropdownMenu() const { return menu_; }
    void SetDropdownMenu(TPopupMenu* menu);
    void Click() { click(); }

protected:
    // Returning false keeps the mouse dispatch from firing OnClick a second time after the clicked
    // signal has fired it.
    bool clickFromMouse() const override { return false; }

private:
    void applyImage();

    // -1 until an image index is set.
    int imageIndex_ = -1;
    TToolButtonStyle style_ = tbsButton;
    // Reads null once the menu has been deleted.
    QPointer<TPopupMenu> menu_;
};

// Buttons must be added with AddButton so the bar can reach them when its image list, Flat or
// ShowCaptions changes.
class TToolBar : public TWidgetControl<QToolBar> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)

public:
    explicit TToolBar(TComponent* owner, QWidget* parent = nullptr);
    // Appends a button to the bar.
    void AddButton(TToolButton* button);
    int ButtonCount() const { return int(buttons_.size()); }
    // Null for an index out of range.
    TToolButton* Buttons(int index) const { return buttons_.value(index); }
    TImageList* Images() const;
    void SetImages(TImageList* images);
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool on);

private:
    // Also holds the buttons that were added as separators, so ButtonCount and Buttons count them.
    QList<TToolButton*> buttons_;
    // Images() answers null once the image list has been deleted.
    QPointer<TImageList> images_;
    // True by default, as each tool button's constructor already turns auto-raise on.
    bool flat_ = true;
    bool showCaptions_ = false;
};
