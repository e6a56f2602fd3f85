// TCodeConverter::DoTranslate: a whole form made fit for the interface's script.
#include "services/CodeConverter.h"

#include "platform/vcl/ListView.h"
#include "platform/vcl/PropInfo.h"
#include "services/LangCommon.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QMetaEnum>
#include <QTabBar>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>

namespace vyk {

namespace {

// Published texts converted on every component that has them; "Text" never is, it holds data.
constexpr const char* kTextProperties[] = {"Caption", "Hint", "ButtonHint", "HintWord"};
// String lists converted as one text: list entries, memo lines, status panels, navigator button
// hints, the range panel's words, hints and list columns, list-view column captions.
constexpr const char* kListProperties[] = {"Items", "Lines", "Panels", "Hints", "BeginWords",
                                           "FinalWords", "ChildHints", "ColumnCaptions"};
constexpr const char* kFontProperties[] = {"Font", "TitleFont"};

// A range panel's "Items" are condition values (picked from the database or preset by the
// host), not program text: they follow the database conversion and keep their stored text.
bool holdsConditionValues(const QObject* component)
{
    return component->inherits("TSelectPanel");
}

// Styles under which the form paints the converted entries itself.
const char* ownerDrawnStyle(const char* style)
{
    if (qstrcmp(style, "csDropDown") == 0)
        return "csOwnerDrawVariable";
    if (qstrcmp(style, "csDropDownList") == 0)
        return "csOwnerDrawFixed";
    if (qstrcmp(style, "lbStandard") == 0)
        return "lbOwnerDrawFixed";
    return nullptr;
}

void switchToOwnerDrawn(QObject* component)
{
    const QMetaProperty p = FindPublishedProperty(component, QStringLiteral("Style"));
    if (!p.isValid() || !p.isEnumType() || !p.isWritable())
        return;
    const QMetaEnum e = p.enumerator();
    const char* target = ownerDrawnStyle(e.valueToKey(p.read(component).toInt()));
    bool ok = false;
    const int value = target ? e.keyToValue(target, &ok) : 0;
    if (ok)
        p.write(component, value);
}

void setFonts(QObject* component, int kind)
{
    for (const char* name : kFontProperties) {
        const QMetaProperty p = FindPublishedProperty(component, QString::fromLatin1(name));
        if (!p.isValid())
            continue;
        if (p.metaType().flags() & QMetaType::PointerToQObject) {
            const QVariant v = p.read(component);
            TCodeConverter::SetUIFont(kind, *static_cast<QObject* const*>(v.constData()));
        } else if (p.metaType().id() == QMetaType::QFont && p.isWritable()) {
            QFont font = p.read(component).value<QFont>();
            TCodeConverter::SetUIFont(kind, font);
            p.write(component, font);
        }
    }
}

}  // namespace

// `excludeText` is accepted for its callers; every one passes an empty text.
void TCodeConverter::DoTranslate(QWidget* form, const QString& /*excludeText*/, bool convertContents)
{
    if (!translator_ || !form)
        return;
    const int kind = settings_.UIChangeType;
    // Window titles are drawn by the system, in its own script.
    if (settings_.SysCodePage == "950")
        form->setWindowTitle(TransText(tdGBToBig5, form->windowTitle()));
    const QMetaProperty hint = FindPublishedProperty(form, QStringLiteral("Hint"));
    if (hint.isValid() && hint.isWritable() && hint.metaType().id() == QMetaType::QString)
        hint.write(form, TransText(kind, hint.read(form).toString()));

    QFont tipFont = QToolTip::font();
    SetUIFont(kind, tipFont);
    QToolTip::setFont(tipFont);
    QFont menuFont = QApplication::font("QMenu");
    SetUIFont(kind, menuFont);
    QApplication::setFont(menuFont, "QMenu");

    for (QObject* component : OwnedComponents(form))
        translateComponent(component, convertContents);
}

// "Hint" and the other published texts, string lists as one text each.
void TCodeConverter::convertTexts(QObject* component, int direction)
{
    for (const char* name : kTextProperties) {
        const QMetaProperty p = FindPublishedProperty(component, QString::fromLatin1(name));
        if (p.isValid() && p.isWritable() && p.metaType().id() == QMetaType::QString)
            p.write(component, TransText(direction, p.read(component).toString()));
    }
    for (const char* name : kListProperties) {
        if (qstrcmp(name, "Items") == 0 && holdsConditionValues(component))
            continue;
        const QMetaProperty p = FindPublishedProperty(component, QString::fromLatin1(name));
        if (!p.isValid() || !p.isWritable() || p.metaType().id() != QMetaType::QStringList)
            continue;
        auto* combo = qobject_cast<QComboBox*>(component);
        const int keep = combo ? combo->currentIndex() : -1;
        const QString text = StringsToText(p.read(component).toStringList());
        p.write(component, TextToStrings(TransText(direction, text)));
        if (combo && keep < combo->count())
            combo->setCurrentIndex(keep);
    }
}

// Each entry is a caption and sub-texts joined by tabs; every one of them is a value of its own.
void TCodeConverter::convertPanelEntries(QObject* panel)
{
    const QMetaProperty p = FindPublishedProperty(panel, QStringLiteral("Items"));
    if (!p.isValid() || !p.isWritable() || p.metaType().id() != QMetaType::QStringList)
        return;
    QStringList entries = p.read(panel).toStringList();
    for (QString& entry : entries) {
        QStringList values = entry.split(QLatin1Char('\t'));
        for (QString& value : values)
            value = QString::fromStdString(VarToStr(ConvertDataString(Variant(value.toStdString()))));
        entry = values.join(QLatin1Char('\t'));
    }
    p.write(panel, entries);
}

void TCodeConverter::translateComponent(QObject* component, bool convertContents)
{
    if (holdsConditionValues(component))
        convertPanelEntries(component);
    const int kind = settings_.UIChangeType;
    if (kind != 0) {
        setFonts(component, kind);
        convertTexts(component, kind);
        switchToOwnerDrawn(component);
    }
    // Entries that carry no published property: list views, tab sets, tree nodes, grid cells.
    // Menu items are components with a Caption of their own; Qt menus need no owner drawing.
    const int direction = kind == 2 ? tdGBToBig5 : kind == 1 ? tdBig5ToGB : 0;
    if (direction == 0)
        return;
    if (auto* listView = qobject_cast<TListView*>(component)) {
        translateListView(listView, direction);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(component); tree && convertContents) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            for (int c = 0; c < (*it)->columnCount(); ++c)
                (*it)->setText(c, TransText(direction, (*it)->text(c)));
        }
    } else if (auto* tabs = qobject_cast<QTabBar*>(component)) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, TransText(direction, tabs->tabText(i)));
    } else if (auto* grid = qobject_cast<QTableWidget*>(component); grid && convertContents) {
        translateGrid(grid, direction);
        // Aligned grids carry a font per cell.
        if (component->inherits("TAlignGrid"))
            setCellFonts(grid, kind);
    }
}

// Each entry's caption and sub-texts (which may outnumber the columns); the column captions
// are a published list.
void TCodeConverter::translateListView(TListView* listView, int direction)
{
    for (int i = 0; i < listView->ItemCount(); ++i) {
        listView->SetCaption(i, TransText(direction, listView->Caption(i)));
        QStringList subs = listView->SubItems(i);
        for (QString& sub : subs)
            sub = TransText(direction, sub);
        listView->SetSubItems(i, subs);
    }
}

void TCodeConverter::setCellFonts(QTableWidget* grid, int kind)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (QTableWidgetItem* cell = grid->item(r, c)) {
                QFont font = cell->font();
                SetUIFont(kind, font);
                cell->setFont(font);
            }
        }
    }
}

void TCodeConverter::translateGrid(QTableWidget* grid, int direction)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (QTableWidgetItem* cell = grid->item(r, c)) {
                cell->setText(TransText(direction, cell->text()));
                cell->setToolTip(TransText(direction, cell->toolTip()));
            }
        }
    }
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (QTableWidgetItem* h = grid->horizontalHeaderItem(c))
            h->setText(TransText(direction, h->text()));
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (QTableWidgetItem* h = grid->verticalHeaderItem(r))
            h->setText(TransText(direction, h->text()));
    }
}

}  // namespace vyk
