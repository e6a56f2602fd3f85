#pragma once
// Language resources: message texts looked up by file, key and built-in default
// (GetMessage), and TVyLangController, which opens one language file of the language folder
// (or an inline XML text) and hands out the reader that applies it to a form.

#include "platform/Variant.h"
#include "services/DesignType.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}

namespace vyk {

class TLangReader;

class LanguageControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The language folder below a client or server installation path: Base + "MultiLanguage/" +
// the language code of the code page + "/" (936 CHS, 950 CHT, 437 ENG). Empty when the code
// page has no code or the folder does not exist.
QString LanguageFolderFor(const QString& basePath, const QString& uiCodePage);
// The same with the path and interface code page of the configuration object `designType`
// chooses.
QString LanguageFolder(TDesignType designType);

// The "Msg" attribute of the first element named Key in the file Folder + Name + ".Lng";
// Default when the file is missing or broken or has no such element. Never raises.
QString GetMessageIn(const QString& folder, const QString& name, const QString& key,
                     const QString& defaultText);
QString GetMessage(TDesignType designType, const QString& name, const QString& key,
                   const QString& defaultText);
// GetMessage used as a format: "%s", "%d", "%f", "%x" (with width and precision) take the
// next argument, "%%" is a percent sign; a directive without an argument stays as written.
QString GetMessageFmt(TDesignType designType, const QString& name, const QString& key,
                      const std::vector<Variant>& args, const QString& defaultText);
QString FormatMessage(const QString& format, const std::vector<Variant>& args);

class TVyLangController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString LangPackageName READ LangPackageName WRITE SetLangPackageName)
    Q_PROPERTY(vyk::TDesignType DesignType READ DesignType WRITE SetDesignType)
    Q_PROPERTY(QStringList ExcludeControls READ ExcludeControls WRITE SetExcludeControls)

public:
    using NotifyEvent = std::function<void(QObject* sender)>;
    using LoadComponentEvent = std::function<void(QObject* component, const pugi::xml_node& node)>;

    explicit TVyLangController(QObject* owner = nullptr);
    ~TVyLangController() override;

    bool Active() const;
    // Opening raises LanguageControllerError "Cannot Find File %s!" or the parser's reason.
    void SetActive(bool active);

    QString LangPackageName() const { return packageName_; }
    // A new name chooses the file of the language folder, drops the inline text and closes.
    void SetLangPackageName(const QString& name);
    TDesignType DesignType() const { return designType_; }
    void SetDesignType(TDesignType type) { designType_ = type; }
    QStringList ExcludeControls() const { return exclude_; }
    void SetExcludeControls(const QStringList& names);

    // The file opened when there is no inline text.
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    // XML text used instead of the file while not empty.
    QStringList XmlText() const { return xmlText_; }
    void SetXmlText(const QStringList& lines) { xmlText_ = lines; }

    // While the owner is being read from its stored form, activation is only remembered;
    // Loaded() applies it.
    void BeginLoading() { loading_ = true; }
    void Loaded();

    // Raises "No active LanguageController!" when no document is open.
    TLangReader& GetLangReader();

    NotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    LoadComponentEvent BeforeLoadComponent, AfterLoadComponent;

private:
    void open();
    void close();

    QString packageName_;
    TDesignType designType_ = dtClient;
    QStringList exclude_;
    QString fileName_;
    QStringList xmlText_;
    bool loading_ = false;
    bool activeWhenLoaded_ = false;
    std::unique_ptr<pugi::xml_document> doc_;
    std::unique_ptr<TLangReader> reader_;
};

}  // namespace vyk
