/*
 * Implements ownership and events by name for TComponent. The constructor hands the new component
 * to its owner's list, the destructor leaves its owner and deletes the components it owns, and
 * InsertComponent and RemoveComponent keep each component's owner_ and its owner's list in step.
 * Events are name and slot pairs found case-insensitively by slotIndex.
 */
#include "platform/vcl/Component.h"

#include <QMetaObject>
#include <QObject>

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    destroying_ = true;
    if (owner_)
        owner_->RemoveComponent(this);
    // Owned components go with their owner, last created first.
    std::vector<TComponent*> owned;
    // Swapping empties components_ first, and clearing each owner_ keeps the destructors below
    // from calling RemoveComponent on this component.
    owned.swap(components_);
    for (TComponent* c : owned)
        c->owner_ = nullptr;
    // Deleting in reverse frees the last inserted component first.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        QPointer<QObject> alive = (*it)->self();
        if (alive)
            delete alive.data();
    }
}

QString TComponent::ClassName() const
{
    QString name = QString::fromLatin1(self()->metaObject()->className());
    const int colons = name.lastIndexOf(QLatin1String("::"));
    // Drops a namespace prefix from the Qt class name: "ns::TEdit" gives "TEdit".
    return colons < 0 ? name : name.mid(colons + 2);
}

QString TComponent::Name() const
{
    return self()->objectName();
}

QObject* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return components_[std::size_t(index)]->self();
}

QObject* TComponent::FindComponent(const QString& name) const
{
    // An empty name never matches, so unnamed components cannot be found.
    if (name.isEmpty())
        return nullptr;
    for (TComponent* c : components_)
        if (c->self()->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c->self();
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Null, self and an already owned component are ignored; a component with another owner is
    // first removed from that owner's list.
    if (!component || component == this || component->owner_ == this)
        return;
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->owner_ != this)
        return;
    component->owner_ = nullptr;
    // During destruction the list is already swapped out, so only the owner pointer is cleared.
    if (destroying_)
        return;
    std::erase(components_, component);
}

int TComponent::slotIndex(const QString& name) const
{
    for (std::size_t i = 0; i < events_.size(); ++i)
        if (events_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TComponent::PublishEvent(const QString& name, TEventSlot& event)
{
    // A second registration of the same name, in any case, is ignored and the first slot stays.
    if (slotIndex(name) < 0)
        events_.push_back({name, &event});
}

bool TComponent::HasEvent(const QString& name) const
{
    return slotIndex(name) >= 0;
}

TMethod TComponent::GetEvent(const QString& name) const
{
    const int i = slotIndex(name);
    return i < 0 ? TMethod() : events_[std::size_t(i)].event->method();
}

bool TComponent::SetEvent(const QString& name, const TMethod& handler)
{
    const int i = slotIndex(name);
    return i >= 0 && events_[std::size_t(i)].event->setMethod(handler);
}

QStringList TComponent::EventNames() const
{
    QStringList names;
    for (const Slot& s : events_)
        names << s.name;
    return names;
}

TComponent* TComponent::of(QObject* object)
{
    return dynamic_cast<TComponent*>(object);
}
