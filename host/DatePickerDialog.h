#pragma once
// The date picker of vyhost's F2 window object (ShowInputDay): a month calendar with its own
// year and month bar, which counts Republic years (year - 1911) when asked. Arrows move the day,
// PageUp/PageDown the month, Enter or a double click picks, Escape cancels.

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QSpinBox;

namespace vyhost {

// The first Gregorian year of the Republic era: Republic year 1 is 1912.
inline constexpr int kRepublicEraOffset = 1911;

class TDatePickerDialog : public QDialog {
    Q_OBJECT

public:
    TDatePickerDialog(const QDate& initial, bool republicYears, QWidget* parent = nullptr);

    QDate selectedDate() const;
    QCalendarWidget* calendar() const { return calendar_; }
    // The year as the bar shows it (a Republic year when asked for).
    QSpinBox* yearBox() const { return year_; }

private:
    void showPage(int year, int month);
    void pageFromBar();

    QCalendarWidget* calendar_;
    QSpinBox* year_;
    QComboBox* month_;
    int yearOffset_;
};

}  // namespace vyhost
