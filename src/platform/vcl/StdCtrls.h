/*
 * Declares the standard controls as Qt widgets wrapped by TWidgetControl, each exposing its
 * published properties through Q_PROPERTY under the original's names (Caption, Items, ItemIndex),
 * so the by-name lookup and text conversion in PropInfo.h can reach them. Most properties read and
 * write the Qt widget's own state; the fields hold only what the widget lacks, such as a label's
 * auto-size, an edit's byte limit, a combo box's style or a radio group's items and columns.
 * Events are TNotifyEvent members, and enumerations declared with Q_ENUM read and write as their
 * value names.
 */
#pragma once
// The standard controls of the forms: label, edit, memo, button, check box, radio button,
// combo box, list box, group box, radio group and panel.

#include "platform/vcl/Control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

class QButtonGroup;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Caption is the QLabel's text. The label resizes to it while AutoSize is on, which is the
// default.
class TLabel : public TWidgetControl<QLabel> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QWidget* FocusControl READ FocusControl WRITE SetFocusControl)

public:
    explicit TLabel(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    // Held through a QPointer, so it reads null once that control is destroyed.
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* control) { focusControl_ = control; }

private:
    bool autoSize_ = true;
    QPointer<QWidget> focusControl_;
};

// Text and SetText are virtual so subclasses can change how text is read and written. They can
// also set changeSuppressed_ to keep OnChange quiet.
class TEdit : public TWidgetControl<QLineEdit> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QChar PasswordChar READ PasswordChar WRITE SetPasswordChar)

public:
    TNotifyEvent OnChange;

    explicit TEdit(TComponent* owner, QWidget* parent = nullptr);
    virtual QString Text() const { return text(); }
    virtual void SetText(const QString& text) { setText(text); }
    // The most legacy bytes that can be typed (a Chinese character takes two); 0 is no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    QChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(QChar c);
    void SelectAll() { selectAll(); }

protected:
    // While set, text changes do not fire OnChange.
    bool changeSuppressed_ = false;

private:
    // 0 means no limit; SetMaxLength never stores a negative value.
    int maxLength_ = 0;
    // Null means the text is shown in plain form.
    QChar passwordChar_;
};

// Lines and Text share the widget's plain text: SetLines joins with '\n', and Lines splits on it.
class TMemo : public TWidgetControl<QPlainTextEdit> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    TNotifyEvent OnChange;

    explicit TMemo(TComponent* owner, QWidget* parent = nullptr);
    QStringList Lines() const;
    void SetLines(const QStringList& lines) { setPlainText(lines.join(QLatin1Char('\n'))); }
    QString Text() const { return toPlainText(); }
    void SetText(const QString& text) { setPlainText(text); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
};

// Default maps to QPushButton's default flag, while Cancel is only stored here.
class TButton : public TWidgetControl<QPushButton> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)

public:
    explicit TButton(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // Pressing the button sets its form's ModalResult to this value when it is not mrNone.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool Default() const { return isDefault(); }
    void SetDefault(bool on) { setDefault(on); }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    // Presses the button from code, firing OnClick.
    void Click();

protected:
    bool clickFromMouse() const override { return false; }

private:
    // mrNone leaves the form's ModalResult alone when the button is pressed.
    int modalResult_ = mrNone;
    bool cancel_ = false;
};

class TCheckBox : public TWidgetControl<QCheckBox> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TCheckBox(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    // Setting the state from code fires OnClick when it changes, as the original does.
    void SetChecked(bool on);

protected:
    bool clickFromMouse() const override { return false; }
};

class TRadioButton : public TWidgetControl<QRadioButton> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TRadioButton(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    // Unlike TCheckBox, setting the state from code fires no OnClick, since only user clicks reach
    // the clicked handler.
    void SetChecked(bool on) { setChecked(on); }

protected:
    bool clickFromMouse() const override { return false; }
};

class TComboBox : public TWidgetControl<QComboBox> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

    // Q_ENUM lets property text use these names, so Style reads "csDropDownList" and accepts it
    // back in any case.
    enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed,
                          csOwnerDrawVariable };
    Q_ENUM(TComboBoxStyle)

    explicit TComboBox(TComponent* owner, QWidget* parent = nullptr);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    QStringList Items() const;
    // Replacing the items keeps the item index where it still exists.
    void SetItems(const QStringList& items);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }
    void SetText(const QString& text);

private:
    // Kept apart from the widget, because both csDropDownList and csOwnerDrawFixed are
    // non-editable and the widget alone cannot tell them apart.
    TComboBoxStyle style_ = csDropDown;
};

class TListBox : public TWidgetControl<QListWidget> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)

public:
    explicit TListBox(TComponent* owner, QWidget* parent = nullptr);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index) { setCurrentRow(index); }
    // True only for extended selection; any other mode reads as single select.
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool on);
    bool Sorted() const { return isSortingEnabled(); }
    void SetSorted(bool on);
};

class TGroupBox : public TWidgetControl<QGroupBox> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TGroupBox(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};

// A group box with one radio button per item, placed by arrange in columns.
class TRadioGroup : public TWidgetControl<QGroupBox> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)

public:
    explicit TRadioGroup(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    // The item texts as last set; Items returns this list rather than reading the buttons.
    QStringList items_;
    int columns_ = 1;
    // Owned by the radio group as its child. Button ids are 0 to items_.size() - 1.
    QButtonGroup* group_;
};

class TPanel : public TWidgetControl<QFrame> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)

public:
    // bvSpace draws no frame, the same as bvNone.
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)

    explicit TPanel(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TBevelCut BevelOuter() const { return bevel_; }
    void SetBevelOuter(TBevelCut bevel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // QFrame has no text of its own, so paintEvent draws this.
    QString caption_;
    TBevelCut bevel_ = bvRaised;
};
