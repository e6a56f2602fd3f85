#pragma once
// TLangReader: applies an open language document to a component and everything it owns: the
// document element's attributes to forms, the first element named like each component to that
// component; each attribute name is a property path and its value the text to set.

#include <QStringList>

#include <functional>

class QObject;

namespace pugi {
class xml_document;
class xml_node;
}

namespace vyk {

class TLangReader {
public:
    // Fired around the application of an element to a component.
    using LoadComponentEvent = std::function<void(QObject* component, const pugi::xml_node& node)>;

    // The document stays owned by the caller and must outlive the reader.
    TLangReader(const pugi::xml_document& doc, const QStringList& excludeControls,
                LoadComponentEvent beforeLoad = {}, LoadComponentEvent afterLoad = {});

    void ReadComponent(QObject* component);
    void SetExcludeControls(const QStringList& names) { exclude_ = names; }
    const QStringList& ExcludeControls() const { return exclude_; }

    // Forms and data modules take the document element's attributes.
    static bool IsFormOrDataModule(const QObject* component);

private:
    bool isExcluded(const QString& name) const;
    pugi::xml_node firstElementNamed(const QString& name) const;
    void applyNode(QObject* component, const pugi::xml_node& node);

    const pugi::xml_document& doc_;
    QStringList exclude_;
    LoadComponentEvent beforeLoad_;
    LoadComponentEvent afterLoad_;
};

}  // namespace vyk
