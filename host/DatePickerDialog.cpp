/*
 * Builds a dialog whose own year spin box and month combo box replace the calendar's hidden
 * navigation bar, and keeps the two in step. A page change of the calendar reaches showPage, which
 * writes the bar with its signals blocked. A change on the bar reaches pageFromBar, which moves
 * the calendar's selection and page. The spin box shows the Gregorian year minus yearOffset_,
 * which is 0 unless Republic years are asked for.
 */
#include "DatePickerDialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <algorithm>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vyhost {

TDatePickerDialog::TDatePickerDialog(const QDate& initial, bool republicYears, QWidget* parent)
    : QDialog(parent),
      calendar_(new QCalendarWidget(this)),
      year_(new QSpinBox(this)),
      month_(new QComboBox(this)),
      yearOffset_(republicYears ? kRepublicEraOffset : 0)
{
    setWindowTitle(tr("Date"));
    calendar_->setNavigationBarVisible(false);
    calendar_->setGridVisible(true);
    // An invalid initial date opens on today.
    calendar_->setSelectedDate(initial.isValid() ? initial : QDate::currentDate());
    // Keeps the Gregorian year within 1..9999, so with Republic years the box runs from 1 to 8088.
    year_->setRange(1, 9999 - yearOffset_);
    if (republicYears)
        year_->setPrefix(tr("Republic "));
    for (int m = 1; m <= 12; ++m)
        month_->addItem(QLocale().standaloneMonthName(m, QLocale::LongFormat));

    auto* bar = new QHBoxLayout;
    bar->addWidget(year_);
    bar->addWidget(month_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(calendar_);
    layout->addWidget(buttons);

    connect(calendar_, &QCalendarWidget::currentPageChanged, this, &TDatePickerDialog::showPage);
    // activated comes from Enter or a double click on a day, and picks that day.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(year_, &QSpinBox::valueChanged, this, &TDatePickerDialog::pageFromBar);
    connect(month_, &QComboBox::currentIndexChanged, this, &TDatePickerDialog::pageFromBar);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Fills the bar for the first page, since currentPageChanged has not fired yet.
    showPage(calendar_->yearShown(), calendar_->monthShown());
    calendar_->setFocus();
}

QDate TDatePickerDialog::selectedDate() const { return calendar_->selectedDate(); }

void TDatePickerDialog::showPage(int year, int month)
{
    // Blocked so that writing the bar does not call pageFromBar and move the selection.
    const QSignalBlocker yearBlock(year_);
    const QSignalBlocker monthBlock(month_);
    // With Republic years, 2023 shows as 112.
    year_->setValue(year - yearOffset_);
    month_->setCurrentIndex(month - 1);
}

// The bar changed: show that month, keeping the day where the month has it.
void TDatePickerDialog::pageFromBar()
{
    const int year = year_->value() + yearOffset_;
    // Combo index 0 is January.
    const int month = month_->currentIndex() + 1;
    const QDate first(year, month, 1);
    // January 31 moved to February 2023 becomes February 28.
    const int day = std::min(calendar_->selectedDate().day(), first.daysInMonth());
    calendar_->setSelectedDate(QDate(year, month, day));
    calendar_->setCurrentPage(year, month);
}

}  // namespace vyhost
