#include "services/CodeConverter.h"

#include "platform/LegacyText.h"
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

bool isConvertibleDirection(int direction)
{
    return direction == tdBig5ToGB || direction == tdGBToBig5;
}

}  // namespace

CodePageSettings ReadCodePageSettings(TDesignType designType)
{
    auto copy = [](const TTolvaneIniBase& ini) {
        return CodePageSettings{ini.SysCodePage, ini.UICodePage, ini.DBCodePage, ini.UIChangeType,
                                ini.DBChangeType};
    };
    return designType == dtServer ? copy(TTolvaneIniS()) : copy(TTolvaneIniC());
}

TCodeConverter::TCodeConverter(QObject* owner, TDesignType designType)
    : TCodeConverter(owner, ReadCodePageSettings(designType))
{
    designType_ = designType;
}

TCodeConverter::TCodeConverter(QObject* owner, const CodePageSettings& settings,
                               const std::string& libraryName)
    : QObject(owner), settings_(settings)
{
    if (settings_.UIChangeType != 0)
        translator_ = std::make_unique<TTranslator>(libraryName);
}

TCodeConverter::~TCodeConverter() = default;

int TCodeConverter::opposite(int direction)
{
    if (direction == tdBig5ToGB)
        return tdGBToBig5;
    if (direction == tdGBToBig5)
        return tdBig5ToGB;
    return 0;
}

Variant TCodeConverter::transBack(int direction, const Variant& v) const
{
    try {
        return StrTransCode(opposite(direction), v);
    } catch (const std::exception&) {
        return v;
    }
}

Variant TCodeConverter::StrTransCode(int direction, const Variant& v) const
{
    if (!isConvertibleDirection(direction) || !translator_ || v.isEmpty() || v.isNull())
        return v;
    return transElement(direction, v);
}

// Arrays keep their bounds; each element is converted, an array element recursively. Empty,
// Null and automation objects inside an array are kept as they are: they carry no text.
Variant TCodeConverter::transElement(int direction, const Variant& v) const
{
    switch (v.kind()) {
    case VarKind::Empty:
    case VarKind::Null:
    case VarKind::Dispatch:
        return v;
    case VarKind::Array: {
        Variant result = v;
        for (Variant& element : result.array().elements())
            element = transElement(direction, element);
        return result;
    }
    case VarKind::Bytes:
        return transBytes(direction, v.asBytes());
    default:
        return Variant(transScalar(direction, VarToStr(v)));
    }
}

// Text still in a legacy code page leaves in the other one: GB bytes come back as BIG5 bytes
// and the other way round.
Variant TCodeConverter::transBytes(int direction, const ByteString& bytes) const
{
    const int from = direction == tdGBToBig5 ? 936 : 950;
    const int to = direction == tdGBToBig5 ? 950 : 936;
    return Variant(ByteString{encodeLegacy(transScalar(direction, decodeLegacy(bytes.bytes, from)), to)});
}

std::string TCodeConverter::transScalar(int direction, const std::string& s) const
{
    if (s.empty())
        return s;
    return direction == tdGBToBig5 ? translator_->GBtoBIG5(s) : translator_->BIG5toGB(s);
}

Variant TCodeConverter::ConvertDataString(const Variant& v) const
{
    return StrTransCode(settings_.DBChangeType, v);
}

Variant TCodeConverter::RecoverDataString(const Variant& v) const
{
    return transBack(settings_.DBChangeType, v);
}

Variant TCodeConverter::ConvertUIString(const Variant& v) const
{
    return StrTransCode(settings_.UIChangeType, v);
}

Variant TCodeConverter::RecoverUIString(const Variant& v) const
{
    return transBack(settings_.UIChangeType, v);
}

std::string TCodeConverter::GBToBig5(const std::string& s) const
{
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
    return QString::fromStdString(transScalar(direction, s.toStdString()));
}

// The face is the same for both character sets and a QFont has none, so the kind does not
// matter here; fontconfig's alias for the face supplies the glyphs of either script.
void TCodeConverter::SetUIFont(int /*kind*/, QFont& font)
{
    font.setFamily(QString::fromLatin1(kUIFontName));
}

void TCodeConverter::SetUIFont(int kind, QObject* font)
{
    if (!font)
        return;
    const int charset = (kind == 2 || kind == 3) ? kBig5Charset : kGB2312Charset;
    if (font->metaObject()->indexOfProperty("Name") >= 0)
        font->setProperty("Name", QString::fromLatin1(kUIFontName));
    if (font->metaObject()->indexOfProperty("Charset") >= 0)
        font->setProperty("Charset", charset);
}

QString TCodeConverter::MessageDlgText(const QString& msg) const
{
    if (settings_.UICodePage == "936" || settings_.SysCodePage == "936")
        return msg + QStringLiteral("      ");
    return msg;
}

int TCodeConverter::VyCodeMessageDlg(const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons)
{
    QWidget* form = qobject_cast<QWidget*>(parent());
    if (form && form->isMinimized())
        form->showNormal();
    QFont font = QApplication::font("QMessageBox");
    SetUIFont(settings_.UIChangeType, font);
    QApplication::setFont(font, "QMessageBox");
    return MessageDlg(MessageDlgText(msg), dlgType, buttons, form ? form->windowTitle() : QString(), form);
}

}  // namespace vyk
