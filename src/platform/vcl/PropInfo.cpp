/*
 * Resolves property names case-insensitively against the component classes' meta-objects and
 * classifies them with the component model's type kinds and type names. A name that is not a
 * property may still be an event published by a component, reported as a method. FindPropertyPath
 * follows dotted paths through properties that hold object pointers.
 */
#include "platform/vcl/PropInfo.h"

#include "platform/vcl/Component.h"

#include <QMetaObject>
#include <QObject>

QMetaProperty FindPublishedProperty(const QObject* object, const QString& name)
{
    if (!object || name.isEmpty())
        return {};
    // Only the classes of the component model publish: Qt's own lower-case properties ("font",
    // "text") would otherwise shadow the published ones under a case-insensitive lookup.
    for (const QMetaObject* mo = object->metaObject(); mo; mo = mo->superClass()) {
        // Every class whose name starts with Q is skipped, and the search goes on up the chain to
        // the next class.
        if (mo->className()[0] == 'Q')
            continue;
        // Starting at propertyOffset visits only the properties this class declares, so the most
        // derived class declaring a name wins.
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) == 0)
                return p;
        }
    }
    return {};
}

TTypeKind PropertyKind(const QMetaProperty& p)
{
    if (!p.isValid())
        return TTypeKind::tkUnknown;
    if (p.isFlagType())
        return TTypeKind::tkSet;
    if (p.isEnumType())
        return TTypeKind::tkEnumeration;
    switch (p.metaType().id()) {
    case QMetaType::Bool:
        // Booleans count as enumerations here.
        return TTypeKind::tkEnumeration;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return TTypeKind::tkInteger;
    case QMetaType::QChar:
        return TTypeKind::tkChar;
    case QMetaType::Double:
    case QMetaType::Float:
        return TTypeKind::tkFloat;
    case QMetaType::QString:
        return TTypeKind::tkString;
    case QMetaType::QStringList:
        // String lists count as classes, matching the TStrings type name given below.
        return TTypeKind::tkClass;
    default:
        break;
    }
    if (p.metaType().flags() & QMetaType::PointerToQObject)
        return TTypeKind::tkClass;
    return TTypeKind::tkUnknown;
}

TTypeKind PropertyKind(const QObject* object, const QString& name)
{
    const QMetaProperty p = FindPublishedProperty(object, name);
    if (p.isValid())
        return PropertyKind(p);
    const TComponent* c = dynamic_cast<const TComponent*>(object);
    // A name that is no property is a method only on a component that publishes an event by that
    // name.
    return c && c->HasEvent(name) ? TTypeKind::tkMethod : TTypeKind::tkUnknown;
}

QString PropertyTypeName(const QObject* object, const QString& name)
{
    const QMetaProperty p = FindPublishedProperty(object, name);
    if (!p.isValid()) {
        const TComponent* c = dynamic_cast<const TComponent*>(object);
        return c && c->HasEvent(name) ? QStringLiteral("TNotifyEvent") : QString();
    }
    if (p.isEnumType() || p.isFlagType())
        return QString::fromLatin1(p.enumerator().name());
    // Colours are integers published under their own type name.
    if (QString::fromLatin1(p.name()).endsWith(QLatin1String("Color"), Qt::CaseInsensitive)
        && p.metaType().id() == QMetaType::Int)
        return QStringLiteral("TColor");
    switch (p.metaType().id()) {
    case QMetaType::Bool:
        return QStringLiteral("Boolean");
    case QMetaType::Int:
        return QStringLiteral("Integer");
    case QMetaType::QChar:
        return QStringLiteral("Char");
    case QMetaType::Double:
        return QStringLiteral("Double");
    case QMetaType::QString:
        return QStringLiteral("string");
    case QMetaType::QStringList:
        return QStringLiteral("TStrings");
    default:
        break;
    }
    // Other types fall back to Qt's type name with the pointer star removed, so "TImageList*"
    // gives "TImageList".
    QString type = QString::fromLatin1(p.typeName());
    type.remove(QLatin1Char('*'));
    return type.trimmed();
}

QObject* PropertyObject(const QObject* object, const QMetaProperty& p)
{
    if (!object || !p.isValid() || !(p.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    const QVariant v = p.read(object);
    // The variant holds the pointer itself, so its data is read as a QObject pointer, which the
    // PointerToQObject check above allows.
    return v.isValid() ? *static_cast<QObject* const*>(v.constData()) : nullptr;
}

TPropertyRef FindPropertyPath(QObject* object, const QString& path)
{
    // Each segment but the last must name a property holding an object; for "A.B" the object in A
    // is read and B is looked up on it, and a missing property on the way answers an empty
    // reference.
    const QStringList segments = path.split(QLatin1Char('.'));
    QObject* current = object;
    for (qsizetype i = 0; current && i < segments.size(); ++i) {
        const QMetaProperty p = FindPublishedProperty(current, segments[i].trimmed());
        if (i + 1 == segments.size())
            return p.isValid() ? TPropertyRef{current, p} : TPropertyRef{};
        current = PropertyObject(current, p);
    }
    // Reached when the starting object or an object read on the way is null.
    return {};
}
