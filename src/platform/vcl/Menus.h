#pragma once
// Pop-up menus and their items. Items are components (named, owned, with OnClick) held as
// actions of the menu they belong to; an item with sub-items opens a sub-menu.

#include "platform/vcl/Component.h"

#include <QAction>
#include <QMenu>

class TMenuItem : public QAction, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ isChecked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_PROPERTY(QString Hint READ statusTip WRITE setStatusTip)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    TNotifyEvent OnClick;

    explicit TMenuItem(TComponent* owner, QObject* parent = nullptr);
    QObject* self() override { return this; }
    // "-" makes the item a separator, as in the original.
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    void SetChecked(bool on);
    // Adds a sub-item; the item then opens a sub-menu.
    void Add(TMenuItem* item);
    int Count() const;
    TMenuItem* Items(int index) const;
    void Click() { trigger(); }

private:
    QMenu* subMenu_ = nullptr;
};

class TPopupMenu : public QMenu, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    TNotifyEvent OnPopup;

    explicit TPopupMenu(TComponent* owner, QWidget* parent = nullptr);
    QObject* self() override { return this; }
    void Add(TMenuItem* item);
    int Count() const;
    TMenuItem* Items(int index) const;
    void Popup(int x, int y);
};
