// vyhost's windows, worked from the keyboard as a user works them: the pick list (filter,
// movement, single and multiple choice, cancel) and the date picker (Republic years), and where
// help pages are found.

#include "DatePickerDialog.h"
#include "PickListDialog.h"
#include "WindowPrompts.h"

#include "platform/Variant.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/VclTypes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using vyhost::TDatePickerDialog;
using vyhost::TPickListDialog;

namespace {

// Four rows of three columns. Rows 0 and 2 share the character the filter cases type, and only row
// 2 has 0574 in its last column.
const std::vector<QStringList> kSuppliers = {
    {"S001", "东方机械", "021-1"}, {"S002", "华南五金", "020-2"}, {"S003", "东海精工", "0574-3"}, {"A004", "Acme", "x"}};

// Types text into a widget, one key per character (QTest's key clicks take ASCII only).
void Type(QWidget* widget, const QString& text)
{
    // Sends only key presses carrying the character as event text, with no key code and no
    // release.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}
void Keys(TPickListDialog& dialog, const QString& text) { Type(dialog.filterEdit(), text); }
void Key(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key); }
// The calendar's day grid, which takes the calendar's keys.
QWidget* Grid(TDatePickerDialog& dialog) { return dialog.calendar()->focusProxy(); }

// Expected rows are 0-based indices into kSuppliers, never into the filtered list.
TEST(VyhostPickList, KeyboardPicksFiltersAndCancels)
{
    const struct {
        const char* name;
        bool multi;
        std::function<void(TPickListDialog&)> keys;
        bool accepted;
        std::vector<std::size_t> chosen;
    } cases[] = {
        {"Enter picks the first row", false, [](TPickListDialog& d) { Key(d.filterEdit(), Qt::Key_Return); }, true, {0}},
        {"Down, Down, Enter", false,
         [](TPickListDialog& d) {
             // Two Downs from the first row reach index 2. Enter and Return both accept.
             Key(d.filterEdit(), Qt::Key_Down);
             Key(d.filterEdit(), Qt::Key_Down);
             Key(d.filterEdit(), Qt::Key_Enter);
         },
         true, {2}},
        {"End, Up, Enter", false,
         [](TPickListDialog& d) {
             // End goes to the last row, 3, and Up back to 2.
             Key(d.filterEdit(), Qt::Key_End);
             Key(d.filterEdit(), Qt::Key_Up);
             Key(d.filterEdit(), Qt::Key_Return);
         },
         true, {2}},
        {"typing narrows to the matching rows", false,
         [](TPickListDialog& d) {
             // The filter leaves rows 0 and 2, so one Down picks row 2 of the full list.
             Keys(d, "东");
             Key(d.filterEdit(), Qt::Key_Down);
             Key(d.filterEdit(), Qt::Key_Return);
         },
         true, {2}},
        {"the filter ignores case and reads every column", false,
         [](TPickListDialog& d) {
             // Lowercase text matches the mixed-case name in the second column, row 3.
             Keys(d, "acme");
             Key(d.filterEdit(), Qt::Key_Return);
         },
         true, {3}},
        {"typing in the list goes to the filter", false,
         [](TPickListDialog& d) {
             // Typing while the list has focus reaches the filter, and "0574" matches only row 2.
             d.rowList()->setFocus();
             Type(d.rowList(), "0574");
             Key(d.rowList(), Qt::Key_Return);
         },
         true, {2}},
        {"Escape cancels", false, [](TPickListDialog& d) { Key(d.filterEdit(), Qt::Key_Escape); }, false, {}},
        {"nothing matches: Enter picks nothing", false,
         [](TPickListDialog& d) {
             // With no visible row, Return neither accepts nor picks.
             Keys(d, "zzz");
             Key(d.filterEdit(), Qt::Key_Return);
         },
         false, {}},
        {"Space ticks rows of a multiple choice", true,
         [](TPickListDialog& d) {
             // Space ticks row 0, three Downs reach row 3, and Space ticks it. Return answers the
             // ticked rows, {0, 3}, not the current one.
             Key(d.filterEdit(), Qt::Key_Space);
             Key(d.filterEdit(), Qt::Key_Down);
             Key(d.filterEdit(), Qt::Key_Down);
             Key(d.filterEdit(), Qt::Key_Down);
             Key(d.filterEdit(), Qt::Key_Space);
             Key(d.filterEdit(), Qt::Key_Return);
         },
         true, {0, 3}},
        {"Space again unticks, a ticked row hidden by the filter still counts", true,
         [](TPickListDialog& d) {
             // Rows 0 and 2 end ticked and row 1 unticked. Filtering for the last row then hides
             // both ticked rows, yet Return still answers them.
             Key(d.filterEdit(), Qt::Key_Space);
             Key(d.filterEdit(), Qt::Key_Down);
             Key(d.filterEdit(), Qt::Key_Space);
             Key(d.filterEdit(), Qt::Key_Space);
             Key(d.filterEdit(), Qt::Key_Down);
             Key(d.filterEdit(), Qt::Key_Space);
             Keys(d, "acme");
             Key(d.filterEdit(), Qt::Key_Return);
         },
         true, {0, 2}},
        {"nothing ticked: Enter picks the current row", true,
         [](TPickListDialog& d) {
             // With nothing ticked, a multiple choice answers the current row alone.
             Key(d.filterEdit(), Qt::Key_Down);
             Key(d.filterEdit(), Qt::Key_Return);
         },
         true, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case, shown so the keys reach its widgets.
        TPickListDialog dialog("PURMA 01", kSuppliers, c.multi);
        dialog.show();
        c.keys(dialog);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.chosenRows(), c.chosen);
    }
}

TEST(VyhostPickList, FilterShowsOnlyMatchingRowsAndDoubleClickPicks)
{
    TPickListDialog dialog("PURMA 01", kSuppliers, false);
    dialog.show();
    Keys(dialog, "东");
    // visibleRows answers full-list indices of the rows the filter keeps.
    EXPECT_EQ(dialog.visibleRows(), (std::vector<std::size_t>{0, 2}));
    dialog.filterEdit()->clear();
    EXPECT_EQ(dialog.visibleRows().size(), 4u);
    QTreeWidgetItem* item = dialog.rowList()->topLevelItem(1);
    // Emits the list's double-click signal for row 1 directly. This accepts the dialog with that
    // row.
    Q_EMIT dialog.rowList()->itemDoubleClicked(item, 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenRows(), (std::vector<std::size_t>{1}));
}

TEST(VyhostDatePicker, RepublicYearsAreShownAndTheGregorianDateIsPicked)
{
    const struct {
        const char* name;
        QDate initial;
        bool republic;
        int yearShown;
        std::function<void(TDatePickerDialog&)> keys;
        QDate picked;
    } cases[] = {
        {"Republic year of the date given", QDate(2024, 1, 31), true, 113,
         [](TDatePickerDialog& d) { Key(Grid(d), Qt::Key_Return); }, QDate(2024, 1, 31)},
        {"Gregorian year", QDate(2024, 1, 31), false, 2024,
         [](TDatePickerDialog& d) { Key(Grid(d), Qt::Key_Return); }, QDate(2024, 1, 31)},
        {"arrows move the day", QDate(2024, 2, 28), true, 113,
         [](TDatePickerDialog& d) {
             // Two days on from the 28th of a leap February crosses into the first of March.
             Key(Grid(d), Qt::Key_Right);
             Key(Grid(d), Qt::Key_Right);
             Key(Grid(d), Qt::Key_Return);
         },
         QDate(2024, 3, 1)},
        {"the year box turns the page in Republic years", QDate(2024, 2, 29), true, 113,
         [](TDatePickerDialog& d) {
             // The year box counts in Republic years, the Gregorian year less 1911, as 113 shows.
             // One year back moves to a year without a 29th of February, so the day drops to the
             // 28th.
             d.yearBox()->setValue(112);
             Key(Grid(d), Qt::Key_Return);
         },
         QDate(2023, 2, 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDatePickerDialog dialog(c.initial, c.republic);
        dialog.show();
        // The year box is checked right after show, before any key.
        EXPECT_EQ(dialog.yearBox()->value(), c.yearShown);
        c.keys(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.selectedDate(), c.picked);
    }
    TDatePickerDialog cancelled(QDate(2024, 1, 31), false);
    cancelled.show();
    // Escape on the day grid rejects the dialog.
    Key(Grid(cancelled), Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    // An invalid initial date falls back to today.
    EXPECT_EQ(TDatePickerDialog(QDate(), false).selectedDate(), QDate::currentDate());
}

// Presses the keys in the modal window that opens next, as the user facing it would.
void AnswerNextWindow(std::vector<Qt::Key> keys)
{
    // The zero-delay timer fires once an event loop runs, here the modal loop that the following
    // prompt call opens. Keys go to the window's focused widget, or to the day grid of a date
    // picker.
    QTimer::singleShot(0, [keys] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        if (auto* dates = qobject_cast<TDatePickerDialog*>(window))
            target = Grid(*dates);
        for (Qt::Key key : keys)
            QTest::keyClick(target, key);
    });
}

TEST(VyhostWindowPrompts, WindowsTurnTheUsersKeysIntoAnswers)
{
    // The help folder does not exist, so ShowHelp finds no page.
    vyhost::TWindowPrompts prompts("/nonexistent");
    vyhost::TPickRequest request{"PURMA", "01", false,
                                 {vyk::VarArrayOf({"S001", "东方机械"}), vyk::VarArrayOf({"S002", vyk::ByteString{"\xb6\xab"}})}};
    AnswerNextWindow({Qt::Key_Down, Qt::Key_Return});
    // Down then Return answers 0-based row 1, the row holding legacy bytes.
    EXPECT_EQ(prompts.PickRows(request), (std::vector<std::size_t>{1}));
    AnswerNextWindow({Qt::Key_Escape});
    EXPECT_EQ(prompts.PickRows(request), std::nullopt);

    AnswerNextWindow({Qt::Key_Right, Qt::Key_Return});
    // Dates go in and come out as eight-digit Gregorian text, even when Republic years are shown.
    // A cancel answers empty text.
    EXPECT_EQ(prompts.PickDate("20240229", true), "20240301");
    AnswerNextWindow({Qt::Key_Escape});
    EXPECT_EQ(prompts.PickDate("20240229", false), "");

    AnswerNextWindow({Qt::Key_End, Qt::Key_Return});
    // End selects the last phrase, and Escape answers empty text.
    EXPECT_EQ(prompts.PickPhrase({"品质不良", "规格不符"}), "规格不符");
    AnswerNextWindow({Qt::Key_Escape});
    EXPECT_EQ(prompts.PickPhrase({"品质不良"}), "");

    // Without a local page the help names the topic.
    QString shown;
    // The responder captures the help message instead of showing it and answers OK. The previous
    // responder is put back right after.
    const TMessageResponder previous = SetMessageResponder([&](const TMessageRequest& request) {
        shown = request.text;
        return mrOk;
    });
    prompts.ShowHelp("MOC", "12080000");
    SetMessageResponder(previous);
    EXPECT_EQ(shown, "Help topic 12080000 of module MOC (no help page in /nonexistent)");
}

TEST(VyhostHelp, HelpPagesAreFoundByModuleAndTopic)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("MOC"));
    // Each QFile temporary creates an empty file and closes it at once. The folder is removed when
    // it goes out of scope.
    QFile(folder.filePath("MOC/12520000.htm")).open(QIODevice::WriteOnly);
    QFile(folder.filePath("MOC/12080000.html")).open(QIODevice::WriteOnly);
    const std::string base = folder.path().toStdString();
    // Pages ending in .htm and .html are both found, as full paths under the base and module
    // folder. A missing topic or module answers empty text.
    EXPECT_EQ(vyhost::HelpPagePath(base, "MOC", "12520000"), base + "/MOC/12520000.htm");
    EXPECT_EQ(vyhost::HelpPagePath(base, "MOC", "12080000"), base + "/MOC/12080000.html");
    EXPECT_EQ(vyhost::HelpPagePath(base, "MOC", "12990000"), "");
    EXPECT_EQ(vyhost::HelpPagePath(base, "PUR", "12520000"), "");
}

}  // namespace
