/*
 * Walks a component and everything it owns, depth first, applying matching elements of one parsed
 * language document. ReadComponent gives forms and data modules the document element's attributes,
 * then applies the first element anywhere in the document named like the component, then recurses
 * through OwnedComponents. applyNode sets each attribute through TrySetPropValueIncludeSub, so a
 * bad attribute never stops the rest. The optional before and after callbacks bracket every
 * application, and the exclusion list is checked by object name only.
 */
#include "services/LangReader.h"

#include "services/LangCommon.h"
#include "services/LibXml.h"

#include <QComboBox>
#include <QObject>

#include <pugixml.hpp>

namespace vyk {

TLangReader::TLangReader(const pugi::xml_document& doc, const QStringList& excludeControls,
                         LoadComponentEvent beforeLoad, LoadComponentEvent afterLoad)
    : doc_(doc), exclude_(excludeControls), beforeLoad_(std::move(beforeLoad)),
      afterLoad_(std::move(afterLoad))
{
}

bool TLangReader::IsFormOrDataModule(const QObject* component)
{
    // inherits checks class names through the meta-object, so subclasses of these classes count
    // too.
    return component->inherits("TForm") || component->inherits("QDialog")
        || component->inherits("QMainWindow") || component->inherits("TDataModule");
}

bool TLangReader::isExcluded(const QString& name) const
{
    for (const QString& excluded : exclude_) {
        // Entries are trimmed and compared without case, so " btnOk" in the list excludes a
        // component named "BTNOK"; the component's own name is not trimmed.
        if (excluded.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

pugi::xml_node TLangReader::firstElementNamed(const QString& name) const
{
    // "//name" takes the first element of that name at any depth in document order, so two
    // components with the same object name share one element.
    const std::string path = "//" + name.toStdString();
    try {
        return doc_.select_node(path.c_str()).node();
    } catch (const std::exception&) {  // a name XPath cannot take matches nothing
        return {};
    }
}

void TLangReader::ReadComponent(QObject* component)
{
    if (!component)
        return;
    const pugi::xml_node root = doc_.document_element();
    // A form whose object name matches an element is applied twice: once from the document element
    // and again from that element.
    if (root && IsFormOrDataModule(component)) {
        if (beforeLoad_)
            beforeLoad_(component, root);
        applyNode(component, root);
        if (afterLoad_)
            afterLoad_(component, root);
    }
    const QString name = component->objectName();
    // An excluded component is skipped, but its owned components are still visited below.
    if (IsXmlName(name) && !isExcluded(name)) {
        const pugi::xml_node node = firstElementNamed(name);
        if (node) {
            if (beforeLoad_)
                beforeLoad_(component, node);
            applyNode(component, node);
            if (afterLoad_)
                afterLoad_(component, node);
        }
    }
    for (QObject* owned : OwnedComponents(component))
        ReadComponent(owned);
}

// Each attribute in document order; one that cannot be set is skipped and the next applied.
void TLangReader::applyNode(QObject* component, const pugi::xml_node& node)
{
    auto* combo = qobject_cast<QComboBox*>(component);
    // Attributes are set one at a time and may rebuild the items more than once, so the selection
    // is saved once here and restored after all of them.
    const int keep = combo ? combo->currentIndex() : -1;
    for (const pugi::xml_attribute& attr : node.attributes())
        TrySetPropValueIncludeSub(component, QString::fromUtf8(attr.name()), QString::fromUtf8(attr.value()));
    // Unlike writeProperty, no lower bound is checked, so a combo that started with no selection
    // (-1) is set back to none.
    if (combo && keep < combo->count() && combo->currentIndex() != keep)
        combo->setCurrentIndex(keep);
}

}  // namespace vyk
