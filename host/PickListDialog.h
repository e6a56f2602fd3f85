#pragma once
// The pick-list window of vyhost's F2 window object: the candidate rows in columns, a filter
// line above them, single or multiple choice, worked from the keyboard. The filter keeps the
// focus: typing narrows the rows to those with a cell containing the text (ignoring case),
// Up/Down/PageUp/PageDown/Home/End move the current row, Space ticks and unticks it in multiple
// choice, Enter picks (the ticked rows, or the current one when none is ticked), Escape cancels.
// A double click picks the row clicked.

#include <QDialog>
#include <QStringList>

#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vyhost {

class TPickListDialog : public QDialog {
    Q_OBJECT

public:
    TPickListDialog(const QString& title, const std::vector<QStringList>& rows, bool multi,
                    QWidget* parent = nullptr);

    // Positions (ascending) of the rows picked; empty until the dialog is accepted.
    std::vector<std::size_t> chosenRows() const { return chosen_; }
    // The rows the filter lets through, as positions.
    std::vector<std::size_t> visibleRows() const;

    QLineEdit* filterEdit() const { return filter_; }
    QTreeWidget* rowList() const { return list_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFilter(const QString& text);
    void toggleCurrent();
    void pick();
    void pickItem(QTreeWidgetItem* item);

    QLineEdit* filter_;
    QTreeWidget* list_;
    bool multi_;
    std::vector<std::size_t> chosen_;
};

}  // namespace vyhost
