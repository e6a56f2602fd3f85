/*
 * Reads and writes a component's published string and ordinal properties, and its event handlers,
 * through Qt's meta-property system. Every property access first finds the property with the name
 * trimmed of surrounding blanks. Reads give an empty text or 0 when the property is missing or of
 * another kind. Writes also require the property to be writable. String lists are joined and split
 * with the platform's text helpers. Events bypass properties and go to the TComponent behind the
 * object.
 */
#include "services/LibVCLs.h"

#include "platform/vcl/Component.h"
#include "platform/vcl/PropInfo.h"

#include <QChar>
#include <QObject>

namespace vyk {

namespace {

QMetaProperty propertyOf(const QObject* component, const QString& propName)
{
    return FindPublishedProperty(component, propName.trimmed());
}

// Only these kinds pass through GetOrdinalProperty and SetOrdinalProperty; all other kinds read as
// 0 and are not written.
bool isOrdinal(TTypeKind kind)
{
    return kind == TTypeKind::tkInteger || kind == TTypeKind::tkEnumeration
           || kind == TTypeKind::tkSet || kind == TTypeKind::tkChar;
}

} // namespace

bool CheckPropertyExist(const QObject* component, const QString& propName)
{
    return propertyOf(component, propName).isValid();
}

bool CheckPropertyType(const QObject* component, const QString& propName, const QString& typeName)
{
    if (!CheckPropertyExist(component, propName))
        return false;
    return PropertyTypeName(component, propName.trimmed()).compare(typeName, Qt::CaseInsensitive)
           == 0;
}

QString GetStringProperty(const QObject* component, const QString& propName)
{
    const QMetaProperty p = propertyOf(component, propName);
    if (!p.isValid())
        return {};
    const QVariant v = p.read(component);
    if (p.metaType().id() == QMetaType::QString)
        return v.toString();
    if (p.metaType().id() == QMetaType::QStringList)
        return StringsToText(v.toStringList());
    return {};
}

void SetStringProperty(QObject* component, const QString& propName, const QString& value)
{
    const QMetaProperty p = propertyOf(component, propName);
    if (!p.isValid() || !p.isWritable())
        return;
    if (p.metaType().id() == QMetaType::QString)
        p.write(component, value);
    else if (p.metaType().id() == QMetaType::QStringList)
        p.write(component, TextToStrings(value));
}

long long GetOrdinalProperty(const QObject* component, const QString& propName)
{
    const QMetaProperty p = propertyOf(component, propName);
    const TTypeKind kind = PropertyKind(p);
    if (!isOrdinal(kind))
        return 0;
    const QVariant v = p.read(component);
    // A character property reads as its UTF-16 code unit.
    if (kind == TTypeKind::tkChar)
        return v.toChar().unicode();
    // A Boolean is tested before the general integer read so that it gives exactly 0 or 1.
    if (p.metaType().id() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v.toLongLong();
}

void SetOrdinalProperty(QObject* component, const QString& propName, long long value)
{
    const QMetaProperty p = propertyOf(component, propName);
    const TTypeKind kind = PropertyKind(p);
    if (!isOrdinal(kind) || !p.isWritable())
        return;
    if (kind == TTypeKind::tkChar)
        p.write(component, QChar(char16_t(value)));
    else if (p.metaType().id() == QMetaType::Bool)
        p.write(component, value != 0);
    else if (p.isEnumType())
        p.write(component, int(value));  // an int converts to the enumeration
    else
        p.write(component, QVariant(int(value)));
}

TMethod GetObjectMethod(const QObject* object, const QString& propName)
{
    const TComponent* c = dynamic_cast<const TComponent*>(object);
    // An object that is not a TComponent gives an unassigned handler.
    return c ? c->GetEvent(propName.trimmed()) : TMethod();
}

void SetObjectMethod(QObject* object, const QString& propName, const TMethod& handler)
{
    if (TComponent* c = TComponent::of(object))
        c->SetEvent(propName.trimmed(), handler);
}

} // namespace vyk
