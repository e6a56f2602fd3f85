#pragma once
// TRukListView: the list of chosen values of the range condition panel. AddItem appends an entry
// from an array of texts, growing the columns ("Data2", "Data3", ...) and padding every entry's
// sub-texts to the longest; then its owner's duplicate removal runs and, when ColumnsAutoSize is
// on, every column is sized to its longest text. A left mouse press first takes the focus and is
// processed only when the focus was taken.

#include "platform/vcl/ListView.h"

#include <functional>

class TRukListView : public TListView {
    Q_OBJECT
    Q_PROPERTY(bool ColumnsAutoSize READ ColumnsAutoSize WRITE SetColumnsAutoSize)

public:
    explicit TRukListView(TComponent* owner, QWidget* parent = nullptr);

    // False (and the list as it was) for an empty array.
    bool AddItem(const QStringList& values);
    bool ColumnsAutoSize() const { return autoSize_; }
    void SetColumnsAutoSize(bool on);
    // Sizes each column to its longest text: its length in legacy bytes times the width of "W"
    // (plus 24 for the first column when the list shows check boxes).
    void AutoSizeColumns();
    // Run after every AddItem (the owning panel's sorting and duplicate removal).
    void SetAfterAdd(std::function<void()> hook) { afterAdd_ = std::move(hook); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void padSubItems();

    bool autoSize_ = true;
    std::function<void()> afterAdd_;
};
