/*
 * Builds menus from Qt actions: each item is an action, its sub-items live in a QMenu created on
 * the first Add, and lookups keep only the TMenuItem actions of a menu, so other actions are
 * neither counted nor indexed.
 */
#include "platform/vcl/Menus.h"

namespace {

QList<TMenuItem*> itemsOf(const QWidget* menu)
{
    QList<TMenuItem*> items;
    if (!menu)
        return items;
    for (QAction* a : menu->actions())
        if (auto* item = qobject_cast<TMenuItem*>(a))
            items << item;
    return items;
}

} // namespace

TMenuItem::TMenuItem(TComponent* owner, QObject* parent) : QAction(parent), TComponent(owner)
{
    PublishEvent(QStringLiteral("OnClick"), OnClick);
    // Every trigger, whether by mouse, shortcut or Click, raises OnClick.
    connect(this, &QAction::triggered, this, [this] { OnClick(this); });
}

void TMenuItem::SetCaption(const QString& caption)
{
    setText(caption);
    // Any other caption turns a separator back into a normal item.
    setSeparator(caption == QLatin1String("-"));
}

void TMenuItem::SetChecked(bool on)
{
    setCheckable(true);
    setChecked(on);
}

void TMenuItem::Add(TMenuItem* item)
{
    if (!subMenu_) {
        // The sub-menu has no parent, so it is deleted through this item's destroyed signal.
        subMenu_ = new QMenu();
        connect(this, &QObject::destroyed, subMenu_, &QObject::deleteLater);
        setMenu(subMenu_);
    }
    subMenu_->addAction(item);
}

int TMenuItem::Count() const
{
    return int(itemsOf(subMenu_).size());
}

TMenuItem* TMenuItem::Items(int index) const
{
    // value answers null for an index out of range.
    return itemsOf(subMenu_).value(index);
}

TPopupMenu::TPopupMenu(TComponent* owner, QWidget* parent) : QMenu(parent), TComponent(owner)
{
    PublishEvent(QStringLiteral("OnPopup"), OnPopup);
    connect(this, &QMenu::aboutToShow, this, [this] { OnPopup(this); });
}

void TPopupMenu::Add(TMenuItem* item)
{
    addAction(item);
}

int TPopupMenu::Count() const
{
    return int(itemsOf(this).size());
}

TMenuItem* TPopupMenu::Items(int index) const
{
    return itemsOf(this).value(index);
}

void TPopupMenu::Popup(int x, int y)
{
    popup(QPoint(x, y));
}
