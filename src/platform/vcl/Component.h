#pragma once
// The component model of the forms: every control and form is a QObject that also derives from
// TComponent. A component has a name (objectName), an owner that keeps an ordered list of the
// components it owns and frees them with itself, a Tag, and its events: typed TEvent members,
// each registered once under its published name so they can also be reached by name.

#include "platform/vcl/TMethod.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class QObject;

class TComponent {
public:
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    // The QObject this component is; the concrete class answers with itself.
    virtual QObject* self() = 0;
    const QObject* self() const { return const_cast<TComponent*>(this)->self(); }

    // Class name as the forms spell it ("TEdit", "TSelectPanel").
    QString ClassName() const;
    QString Name() const;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return int(components_.size()); }
    QObject* Components(int index) const;
    // Case-insensitive search among the owned components; null when absent.
    QObject* FindComponent(const QString& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Events by name ("OnClick"), case-insensitive. SetEvent refuses a name the component does
    // not publish and a handler of another signature than the event's; GetEvent answers an
    // unassigned handler for an unknown name.
    bool HasEvent(const QString& name) const;
    TMethod GetEvent(const QString& name) const;
    bool SetEvent(const QString& name, const TMethod& handler);
    QStringList EventNames() const;

    // The TComponent behind a QObject, or null when it is none.
    static TComponent* of(QObject* object);

protected:
    // The owner may be null (a component owned by nobody).
    explicit TComponent(TComponent* owner);
    // Registers an event member under its published name; done once by each class in its
    // constructor, for the members it declares.
    void PublishEvent(const QString& name, TEventSlot& event);

private:
    struct Slot {
        QString name;
        TEventSlot* event;
    };
    int slotIndex(const QString& name) const;

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<Slot> events_;
    int tag_ = 0;
    bool destroying_ = false;
};
