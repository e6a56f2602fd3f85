/*
 * Locates language files under an installation path, reads message texts from them, formats
 * messages printf-style and manages TVyLangController's open document. LanguageFolderFor maps a
 * code page to a folder; GetMessageIn parses the file on every call and queries it by XPath;
 * FormatMessage walks the format once, consuming one argument per supported directive. The
 * controller keeps the parsed document and a TLangReader that references it; open and close both
 * drop the reader before the document. Activation requested while loading is deferred until
 * Loaded.
 */
#include "services/LanguageController.h"

#include "services/LangReader.h"
#include "services/LibXml.h"
#include "services/TolvaneINI.h"

#include <QDir>
#include <QFileInfo>

#include <pugixml.hpp>

namespace vyk {

namespace {

QString languageCode(const QString& codePage)
{
    const QString cp = codePage.trimmed();
    // Only these three code pages have a code; any other, empty included, gives no code and so no
    // folder.
    if (cp == QLatin1String("936"))
        return QStringLiteral("CHS");
    if (cp == QLatin1String("950"))
        return QStringLiteral("CHT");
    if (cp == QLatin1String("437"))
        return QStringLiteral("ENG");
    return {};
}

// One directive of a format: flags, width and precision before the type letter.
struct Directive {
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    QChar type;
    qsizetype length = 0;  // characters of the directive after the '%'
};

// start is just after the '%': for "%-8.2f" this sets leftAlign, width 8, precision 2, type 'f'
// and length 5.
Directive parseDirective(const QString& f, qsizetype start)
{
    Directive d;
    qsizetype i = start;
    if (i < f.size() && f.at(i) == QLatin1Char('-')) {
        d.leftAlign = true;
        ++i;
    }
    // With no digits, out is left alone, so "%.f" keeps the precision 0 set just before and "%s"
    // keeps width -1.
    auto number = [&](int& out) {
        const qsizetype from = i;
        while (i < f.size() && f.at(i).isDigit())
            ++i;
        if (i > from)
            out = f.mid(from, i - from).toInt();
    };
    number(d.width);
    if (i < f.size() && f.at(i) == QLatin1Char('.')) {
        ++i;
        d.precision = 0;
        number(d.precision);
    }
    // The letter is lowered, so "%S" and "%D" act as "%s" and "%d"; a format ending after the
    // flags leaves the type null.
    if (i < f.size())
        d.type = f.at(i++).toLower();
    d.length = i - start;
    return d;
}

QString formatArgument(const Directive& d, const Variant& arg)
{
    QString text;
    try {
        switch (d.type.unicode()) {
        case 'd':
        case 'u': {
            // 'u' is treated like 'd', from a signed 64-bit value; precision pads the digits after
            // the sign: -42 with "%.5d" gives "-00042".
            text = QString::number(arg.toInt64());
            const bool negative = text.startsWith(QLatin1Char('-'));
            QString digits = negative ? text.mid(1) : text;
            if (d.precision > digits.size())
                digits = QString(d.precision - digits.size(), QLatin1Char('0')) + digits;
            text = negative ? QLatin1Char('-') + digits : digits;
            break;
        }
        case 'x':
            text = QString::number(arg.toInt64(), 16).toUpper();
            break;
        case 'f':
        case 'n':
        case 'm':
            // Without a precision, 'f', 'n' and 'm' all print two decimals with no grouping or
            // currency sign: 3.14159 with "%n" gives "3.14".
            text = QString::number(arg.toDouble(), 'f', d.precision < 0 ? 2 : d.precision);
            break;
        case 'e':
            text = QString::number(arg.toDouble(), 'e', d.precision < 0 ? 15 : d.precision);
            break;
        case 'g':
            text = QString::number(arg.toDouble(), 'g', d.precision < 0 ? 15 : d.precision);
            break;
        default:
            // Only 's' reaches this case from FormatMessage; precision truncates: "%.3s" of
            // "abcdef" gives "abc".
            text = QString::fromStdString(VarToStr(arg));
            if (d.precision >= 0)
                text.truncate(d.precision);
        }
    } catch (const std::exception&) {
        text = QString::fromStdString(VarToStr(arg));  // a value of another kind shows as it is
    }
    // Width pads with spaces and never cuts: 42 with "%5d" gives "   42" and with "%-5d" gives "42
    // ".
    if (d.width > text.size())
        text = d.leftAlign ? text.leftJustified(d.width) : text.rightJustified(d.width);
    return text;
}

}  // namespace

QString LanguageFolderFor(const QString& basePath, const QString& uiCodePage)
{
    const QString code = languageCode(uiCodePage);
    if (code.isEmpty())
        return {};
    QString base = basePath;
    // Backslashes become slashes, so a stored path such as "C:\App" joins like "C:/App/".
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString folder = base + QStringLiteral("MultiLanguage/") + code + QLatin1Char('/');
    // The trailing slash is kept so callers can append a file name directly, as GetMessageIn does.
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString LanguageFolder(TDesignType designType)
{
    auto folder = [](const TTolvaneIniBase& ini) {
        return LanguageFolderFor(QString::fromStdString(ini.ClientPath), QString::fromStdString(ini.UICodePage));
    };
    // A new configuration object is built on each call; only dtServer reads the server's.
    return designType == dtServer ? folder(TTolvaneIniS()) : folder(TTolvaneIniC());
}

QString GetMessageIn(const QString& folder, const QString& name, const QString& key,
                     const QString& defaultText)
{
    const QString fileName = folder + name + QStringLiteral(".Lng");
    if (!IsXmlName(key) || !QFileInfo(fileName).isFile())
        return defaultText;
    pugi::xml_document doc;
    QString reason;
    if (!LoadXmlFile(doc, fileName, reason))
        return defaultText;
    // Key "BtnSave" gives "//BtnSave/@Msg", the first Msg attribute of any BtnSave element, so if
    // the first BtnSave lacks Msg, a later one's text is returned.
    const std::string path = "//" + key.toStdString() + "/@Msg";
    try {
        const pugi::xpath_node found = doc.select_node(path.c_str());
        if (!found)
            return defaultText;
        return found.attribute() ? QString::fromUtf8(found.attribute().value()) : QString();
    } catch (const std::exception&) {  // a key XPath cannot take
        return defaultText;
    }
}

QString GetMessage(TDesignType designType, const QString& name, const QString& key,
                   const QString& defaultText)
{
    // Reading the configuration may raise; any standard exception yields the default.
    try {
        return GetMessageIn(LanguageFolder(designType), name, key, defaultText);
    } catch (const std::exception&) {
        return defaultText;
    }
}

QString FormatMessage(const QString& format, const std::vector<Variant>& args)
{
    QString out;
    std::size_t next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A '%' as the last character is copied as it stands.
        if (format.at(i) != QLatin1Char('%') || i + 1 >= format.size()) {
            out += format.at(i);
            continue;
        }
        if (format.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        const Directive d = parseDirective(format, i + 1);
        // An unknown letter, a missing letter or a lack of arguments copies the whole directive:
        // "%5.1q" stays as written, and "%d %d" with one argument 7 gives "7 %d"; extra arguments
        // are ignored.
        if (d.type.isNull() || !QStringLiteral("sduxfnmeg").contains(d.type) || next >= args.size()) {
            out += format.mid(i, d.length + 1);
        } else {
            out += formatArgument(d, args[next++]);
        }
        // Skips the directive's characters; the loop's ++i then steps past the last one.
        i += d.length;
    }
    return out;
}

QString GetMessageFmt(TDesignType designType, const QString& name, const QString& key,
                      const std::vector<Variant>& args, const QString& defaultText)
{
    return FormatMessage(GetMessage(designType, name, key, defaultText), args);
}

TVyLangController::TVyLangController(QObject* owner) : QObject(owner) {}

TVyLangController::~TVyLangController() = default;

bool TVyLangController::Active() const
{
    // Active means a document is held and it has a root element.
    return doc_ && doc_->document_element();
}

void TVyLangController::SetActive(bool active)
{
    // While loading, each call only records the wish; the last call wins.
    if (loading_) {
        activeWhenLoaded_ = active;
        return;
    }
    if (active)
        open();
    else
        close();
}

void TVyLangController::Loaded()
{
    loading_ = false;
    // loading_ is cleared first, so Loaded can only open, and an open failure raises from here.
    if (activeWhenLoaded_)
        open();
}

void TVyLangController::SetLangPackageName(const QString& name)
{
    if (name == packageName_)
        return;
    packageName_ = name;
    // The file name uses the design type set at this moment; changing DesignType later does not
    // recompute it.
    fileName_ = LanguageFolder(designType_) + name + QStringLiteral(".Lng");
    xmlText_.clear();
    // Clearing the inline text makes the next open read the file; a changed name always closes,
    // and while loading this only records "inactive".
    SetActive(false);
}

void TVyLangController::SetExcludeControls(const QStringList& names)
{
    exclude_ = names;
    // The live reader is updated as well, so the next ReadComponent already skips the new names.
    if (reader_)
        reader_->SetExcludeControls(names);
}

TLangReader& TVyLangController::GetLangReader()
{
    if (!Active() || !reader_)
        throw LanguageControllerError("No active LanguageController!");
    return *reader_;
}

void TVyLangController::open()
{
    if (BeforeOpen)
        BeforeOpen(this);
    // The reader references the document, so it goes first; after a failed open the controller is
    // inactive even if it was open before.
    reader_.reset();
    doc_.reset();
    auto doc = std::make_unique<pugi::xml_document>();
    QString reason;
    bool loaded = false;
    if (!xmlText_.isEmpty()) {
        // Inline lines are joined with newlines and take priority over the file name.
        loaded = LoadXmlText(*doc, xmlText_.join(QLatin1Char('\n')).toStdString(), reason);
    } else {
        if (fileName_.isEmpty() || !QFileInfo(fileName_).isFile())
            throw LanguageControllerError(QStringLiteral("Cannot Find File %1!").arg(fileName_).toStdString());
        loaded = LoadXmlFile(*doc, fileName_, reason);
    }
    if (!loaded)
        throw LanguageControllerError(reason.toStdString());
    // The document is installed only after parsing succeeded.
    doc_ = std::move(doc);
    // The load callbacks are copied into the reader here; callbacks assigned later reach it only
    // after the next open.
    reader_ = std::make_unique<TLangReader>(*doc_, exclude_, BeforeLoadComponent, AfterLoadComponent);
    if (AfterOpen)
        AfterOpen(this);
}

void TVyLangController::close()
{
    if (BeforeClose)
        BeforeClose(this);
    // The close events fire even when nothing was open.
    reader_.reset();
    doc_.reset();
    if (AfterClose)
        AfterClose(this);
}

}  // namespace vyk
