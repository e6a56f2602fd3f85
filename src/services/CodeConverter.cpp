/*
 * Converts texts between the GB and BIG5 directions for values passing between program, interface
 * and database, using a TTranslator that exists only when the interface conversion type is
 * non-zero. Every public conversion first passes the converts() gate and then walks the value with
 * transElement. A lambda decides how each text is converted: per character through transScalar, by
 * phrase through transUIText, or, for database text, through showDatabaseText. showDatabaseText
 * records in databaseTexts_ each shown text whose reverse conversion would not return the stored
 * one, and RecoverDataString looks that text up. That map only works if ConvertDataString runs on
 * the same converter before RecoverDataString.
 */
#include "services/CodeConverter.h"

#include "platform/LegacyText.h"
#include "services/LibStrs.h"
#include "services/TolvaneINI.h"
#include "services/TranslatorU.h"

#include <QApplication>
#include <QFont>
#include <QVariant>
#include <QWidget>

namespace vyk {

namespace {

constexpr const char* kUIFontName = "SimSun";
constexpr int kGB2312Charset = 134;
constexpr int kBig5Charset = 136;

// Only the two TransDirection values convert; 0 and any other number leave values unchanged.
bool isConvertibleDirection(int direction)
{
    return direction == tdBig5ToGB || direction == tdGBToBig5;
}

// Trims spaces only, not tabs; a text made of spaces alone becomes empty.
std::string trimmedText(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Legacy bytes cannot carry a character their code page lacks: it becomes '?'. The alert log
// gets one line per text naming those characters, so the loss is not silent.
void reportMissingCharacters(const std::string& text, int codePage)
{
    const std::string missing = missingCharacters(text, codePage);
    if (!missing.empty())
        WriteToAlertFile("CodeConverter",
                         "No counterpart in code page " + std::to_string(codePage) + " for \"" +
                             missing + "\" in \"" + text + "\"; written as '?'",
                         "D");
}

}  // namespace

CodePageSettings ReadCodePageSettings(TDesignType designType)
{
    // Copies the five code-page values out of whichever configuration object is built for this
    // call.
    auto copy = [](const TTolvaneIniBase& ini) {
        return CodePageSettings{ini.SysCodePage, ini.UICodePage, ini.DBCodePage, ini.UIChangeType,
                                ini.DBChangeType};
    };
    return designType == dtServer ? copy(TTolvaneIniS()) : copy(TTolvaneIniC());
}

TCodeConverter::TCodeConverter(QObject* owner, TDesignType designType)
    : TCodeConverter(owner, ReadCodePageSettings(designType))
{
    // Set after delegation, because the delegated constructor leaves the default dtClient.
    designType_ = designType;
}

TCodeConverter::TCodeConverter(QObject* owner, const CodePageSettings& settings,
                               const std::string& libraryName)
    : QObject(owner), settings_(settings)
{
    // With UIChangeType 0 no translator exists, and converts() then refuses every direction,
    // including the database one.
    if (settings_.UIChangeType != 0)
        translator_ = std::make_unique<TTranslator>(libraryName);
}

TCodeConverter::~TCodeConverter() = default;

// Any direction other than the two known ones maps to 0, which converts() rejects, so recovering
// with an unset type returns the value unchanged.
int TCodeConverter::opposite(int direction)
{
    if (direction == tdBig5ToGB)
        return tdGBToBig5;
    if (direction == tdGBToBig5)
        return tdBig5ToGB;
    return 0;
}

bool TCodeConverter::converts(int direction, const Variant& v) const
{
    return isConvertibleDirection(direction) && translator_ && !v.isEmpty() && !v.isNull();
}

Variant TCodeConverter::StrTransCode(int direction, const Variant& v) const
{
    if (!converts(direction, v))
        return v;
    return transElement(direction, v,
                        [&](const std::string& s) { return transScalar(direction, s); });
}

// Arrays keep their bounds; each element is converted, an array element recursively. Empty,
// Null and automation objects inside an array are kept as they are: they carry no text.
Variant TCodeConverter::transElement(int direction, const Variant& v,
                                     const TextConversion& convert) const
{
    switch (v.kind()) {
    case VarKind::Empty:
    case VarKind::Null:
    case VarKind::Dispatch:
        return v;
    case VarKind::Array: {
        Variant result = v;
        for (Variant& element : result.array().elements())
            element = transElement(direction, element, convert);
        return result;
    }
    case VarKind::Bytes:
        return transBytes(direction, v.asBytes(), convert);
    default:
        return Variant(convert(VarToStr(v)));
    }
}

// Text still in a legacy code page leaves in the other one: GB bytes come back as BIG5 bytes
// and the other way round.
Variant TCodeConverter::transBytes(int direction, const ByteString& bytes,
                                   const TextConversion& convert) const
{
    // Code page 936 is the GB side and 950 the BIG5 side. The bytes are decoded from the source
    // page, converted as text, checked against the target page and encoded into it.
    const int from = direction == tdGBToBig5 ? 936 : 950;
    const int to = direction == tdGBToBig5 ? 950 : 936;
    const std::string converted = convert(decodeLegacy(bytes.bytes, from));
    reportMissingCharacters(converted, to);
    return Variant(ByteString{encodeLegacy(converted, to)});
}

std::string TCodeConverter::transScalar(int direction, const std::string& s) const
{
    if (s.empty())
        return s;
    // Converts one character at a time, unlike transUIText, which converts by phrase.
    return direction == tdGBToBig5 ? translator_->GBtoBIG5(s) : translator_->BIG5toGB(s);
}

std::string TCodeConverter::transUIText(int direction, const std::string& s) const
{
    if (s.empty())
        return s;
    return direction == tdGBToBig5 ? translator_->GBtoBIG5Phrases(s)
                                   : translator_->BIG5toGBPhrases(s);
}

Variant TCodeConverter::transUI(int direction, const Variant& v) const
{
    if (!converts(direction, v))
        return v;
    return transElement(direction, v,
                        [&](const std::string& s) { return transUIText(direction, s); });
}

std::string TCodeConverter::showDatabaseText(int direction, const std::string& stored)
{
    const std::string shown = transScalar(direction, stored);
    // Each text is converted twice: forward, then back. For example, if stored "A " shows as "B "
    // and "B " converts back to something other than "A ", both "B "→"A " and the trimmed "B"→"A"
    // are recorded.
    if (transScalar(opposite(direction), shown) != stored) {
        // A later stored text that shows the same overwrites the entry, which is why the last one
        // shown wins.
        databaseTexts_[shown] = stored;
        // The range panel trims what it shows; the trimmed text still names the stored one.
        const std::string trimmedShown = trimmedText(shown);
        if (trimmedShown != shown)
            databaseTexts_[trimmedShown] = trimmedText(stored);
    }
    return shown;
}

std::string TCodeConverter::databaseTextOf(int direction, const std::string& shown) const
{
    const auto remembered = databaseTexts_.find(shown);
    // A recorded text goes back exactly as stored; anything else is converted per character.
    return remembered != databaseTexts_.end() ? remembered->second
                                              : transScalar(direction, shown);
}

Variant TCodeConverter::ConvertDataString(const Variant& v)
{
    // Uses the interface's translator but the database conversion type, so this does nothing
    // unless both are set.
    const int direction = settings_.DBChangeType;
    if (!converts(direction, v))
        return v;
    return transElement(direction, v,
                        [&](const std::string& s) { return showDatabaseText(direction, s); });
}

Variant TCodeConverter::RecoverDataString(const Variant& v) const
{
    const int direction = opposite(settings_.DBChangeType);
    if (!converts(direction, v))
        return v;
    // Any standard exception during conversion returns the input unchanged instead of propagating.
    try {
        return transElement(direction, v,
                            [&](const std::string& s) { return databaseTextOf(direction, s); });
    } catch (const std::exception&) {
        return v;
    }
}

Variant TCodeConverter::ConvertUIString(const Variant& v) const
{
    return transUI(settings_.UIChangeType, v);
}

Variant TCodeConverter::RecoverUIString(const Variant& v) const
{
    try {
        return transUI(opposite(settings_.UIChangeType), v);
    } catch (const std::exception&) {
        // Same fallback as RecoverDataString: a failed conversion gives back the original value.
        return v;
    }
}

std::string TCodeConverter::GBToBig5(const std::string& s) const
{
    // Empty texts come back unchanged from transScalar, so only a missing translator needs this
    // check.
    return translator_ ? transScalar(tdGBToBig5, s) : s;
}

std::string TCodeConverter::Big5ToGB(const std::string& s) const
{
    return translator_ ? transScalar(tdBig5ToGB, s) : s;
}

QString TCodeConverter::TransText(int direction, const QString& s) const
{
    if (!translator_ || !isConvertibleDirection(direction) || s.isEmpty())
        return s;
    return QString::fromStdString(transUIText(direction, s.toStdString()));
}

// The face is the same for both character sets and a QFont has none, so the kind does not
// matter here; fontconfig's alias for the face supplies the glyphs of either script.
void TCodeConverter::SetUIFont(int /*kind*/, QFont& font)
{
    // The face alone is set; the kind is not used.
    font.setFamily(QString::fromLatin1(kUIFontName));
}

void TCodeConverter::SetUIFont(int kind, QObject* font)
{
    if (!font)
        return;
    // Kinds 2 and 3 choose BIG5; every other kind, 0 included, chooses GB2312.
    const int charset = (kind == 2 || kind == 3) ? kBig5Charset : kGB2312Charset;
    // Each property is written only if the object publishes it, so an object with just one of them
    // gets just that one.
    if (font->metaObject()->indexOfProperty("Name") >= 0)
        font->setProperty("Name", QString::fromLatin1(kUIFontName));
    if (font->metaObject()->indexOfProperty("Charset") >= 0)
        font->setProperty("Charset", charset);
}

QString TCodeConverter::MessageDlgText(const QString& msg) const
{
    // Either code page being "936" adds the six blanks.
    if (settings_.UICodePage == "936" || settings_.SysCodePage == "936")
        return msg + QStringLiteral("      ");
    return msg;
}

int TCodeConverter::VyCodeMessageDlg(const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons)
{
    // The owner is used as the dialog's parent only when it is a widget; otherwise the dialog has
    // no parent and an empty caption.
    QWidget* form = qobject_cast<QWidget*>(parent());
    if (form && form->isMinimized())
        form->showNormal();
    QFont font = QApplication::font("QMessageBox");
    SetUIFont(settings_.UIChangeType, font);
    // The font is set for the QMessageBox class application-wide, so it also stays for later
    // message boxes.
    QApplication::setFont(font, "QMessageBox");
    return MessageDlg(MessageDlgText(msg), dlgType, buttons, form ? form->windowTitle() : QString(), form);
}

}  // namespace vyk
