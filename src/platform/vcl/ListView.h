#pragma once
// TListView: entries with a caption and sub-texts, shown in report view with columns; multi-select,
// whole-row select, read-only, optional check boxes and column headers, sorting by a column.

#include "platform/vcl/Control.h"

#include <QTreeWidget>

class TListView : public TWidgetControl<QTreeWidget> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(TViewStyle ViewStyle READ ViewStyle WRITE SetViewStyle)
    Q_PROPERTY(QStringList ColumnCaptions READ ColumnCaptions WRITE SetColumnCaptions)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(bool RowSelect READ RowSelect WRITE SetRowSelect)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool ShowColumnHeaders READ ShowColumnHeaders WRITE SetShowColumnHeaders)
    Q_PROPERTY(bool Checkboxes READ Checkboxes WRITE SetCheckboxes)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(bool SortByColumnClick READ SortByColumnClick WRITE SetSortByColumnClick)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

public:
    TEvent<int /*Item*/> OnChange;
    TEvent<int /*Item*/, bool& /*AllowChange*/> OnChanging;
    TEvent<int /*Item*/, bool /*Selected*/> OnSelectItem;
    TEvent<int /*Column*/> OnColumnClick;

    enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
    Q_ENUM(TViewStyle)

    explicit TListView(TComponent* owner, QWidget* parent = nullptr);

    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle style);

    int ColumnCount() const { return columnCount(); }
    void AddColumn(const QString& caption, int width = 50);
    QStringList ColumnCaptions() const;
    // Sets the columns to these captions, adding or removing columns as needed.
    void SetColumnCaptions(const QStringList& captions);
    int ColumnWidth(int column) const { return columnWidth(column); }
    void SetColumnWidth(int column, int width) { setColumnWidth(column, width); }

    // Entries: a caption and a list of sub-texts, which may be longer than the columns.
    int ItemCount() const { return topLevelItemCount(); }
    int AddEntry(const QString& caption, const QStringList& subItems = {});
    QString Caption(int index) const;
    void SetCaption(int index, const QString& caption);
    QStringList SubItems(int index) const;
    void SetSubItems(int index, const QStringList& subItems);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    void DeleteEntry(int index);
    // Removes every selected entry.
    void DeleteSelected();
    void Clear();

    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool on);
    bool RowSelect() const { return selectionBehavior() == QAbstractItemView::SelectRows; }
    void SetRowSelect(bool on);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool ShowColumnHeaders() const { return !isHeaderHidden(); }
    void SetShowColumnHeaders(bool on) { setHeaderHidden(!on); }
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool on);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on) { hideSelection_ = on; }
    bool SortByColumnClick() const { return sortByClick_; }
    void SetSortByColumnClick(bool on) { sortByClick_ = on; }
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Sorts the entries by a column (0 the caption) ignoring case; ties by the caption, or when
    // sorting by the caption by the first sub-text; a missing sub-text counts as empty.
    void SortBy(int column, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return sortAscending_; }
    // A click on a column header: the same column again reverses, another sorts ascending.
    void ColumnClicked(int column);

protected:
    // Called after entries were sorted, added or removed by the user interface.
    virtual void entriesChanged() {}

private:
    QTreeWidgetItem* entry(int index) const { return topLevelItem(index); }
    void showTexts(QTreeWidgetItem* item) const;

    TViewStyle viewStyle_ = vsReport;
    bool readOnly_ = false;
    bool checkboxes_ = false;
    bool hideSelection_ = true;
    bool sortByClick_ = true;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};
