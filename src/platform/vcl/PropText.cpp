// Property values as text: the half of PropInfo.h that converts between a property's type and
// the text that language files, stored layouts and schemes hold.
#include "platform/vcl/PropInfo.h"

#include <QLocale>
#include <QMetaEnum>
#include <QObject>

#include <climits>
#include <optional>

namespace {

// A name and its number in the constant tables below; lookups compare names ignoring case, and the
// first entry that matches wins.
struct Ident {
    const char* name;
    int value;
};

// INT_MIN as a bit pattern; each system colour below is this value OR'd with an index from 0 to
// 24, so all of them are negative and none equals a plain $00BBGGRR colour.
constexpr int kSystemColor = int(0x80000000u);

constexpr Ident kColors[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0}, {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    {"clScrollBar", kSystemColor | 0}, {"clBackground", kSystemColor | 1},
    {"clActiveCaption", kSystemColor | 2}, {"clInactiveCaption", kSystemColor | 3},
    {"clMenu", kSystemColor | 4}, {"clWindow", kSystemColor | 5},
    {"clWindowFrame", kSystemColor | 6}, {"clMenuText", kSystemColor | 7},
    {"clWindowText", kSystemColor | 8}, {"clCaptionText", kSystemColor | 9},
    {"clActiveBorder", kSystemColor | 10}, {"clInactiveBorder", kSystemColor | 11},
    {"clAppWorkSpace", kSystemColor | 12}, {"clHighlight", kSystemColor | 13},
    {"clHighlightText", kSystemColor | 14}, {"clBtnFace", kSystemColor | 15},
    {"clBtnShadow", kSystemColor | 16}, {"clGrayText", kSystemColor | 17},
    {"clBtnText", kSystemColor | 18}, {"clInactiveCaptionText", kSystemColor | 19},
    {"clBtnHighlight", kSystemColor | 20}, {"cl3DDkShadow", kSystemColor | 21},
    {"cl3DLight", kSystemColor | 22}, {"clInfoText", kSystemColor | 23},
    {"clInfoBk", kSystemColor | 24},
};

// Cursor names for IdentToCursor; integerText never turns a cursor value back into a name, so
// cursors are always written in decimal.
constexpr Ident kCursors[] = {
    {"crDefault", 0}, {"crNone", -1}, {"crArrow", -2}, {"crCross", -3}, {"crIBeam", -4},
    {"crSize", -22}, {"crSizeNESW", -6}, {"crSizeNS", -7}, {"crSizeNWSE", -8},
    {"crSizeWE", -9}, {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
    {"crNoDrop", -13}, {"crHSplit", -14}, {"crVSplit", -15}, {"crMultiDrag", -16},
    {"crSQLWait", -17}, {"crNo", -18}, {"crAppStart", -19}, {"crHelp", -20},
    {"crHandPoint", -21}, {"crSizeAll", -22},
};

// Character sets as stored layouts write Font.Charset.
constexpr Ident kCharsets[] = {
    {"ANSI_CHARSET", 0},        {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
    {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},   {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"OEM_CHARSET", 255},
};

bool sameName(const QString& a, const char* b)
{
    // Compares a text with a Latin-1 table name ignoring case, so "CLRED" matches "clRed".
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

template <std::size_t N>
bool lookupIdent(const Ident (&table)[N], const QString& ident, int& value)
{
    for (const Ident& entry : table) {
        // The text is trimmed before each comparison, so " clRed " matches as well.
        if (sameName(ident.trimmed(), entry.name)) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

bool endsWith(const QMetaProperty& p, const char* suffix)
{
    // The kind of an integer property is chosen by the ending of its name, in any case: "Color",
    // "FontColor" and "BKCOLOR" all count as colours.
    return QString::fromLatin1(p.name()).endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// Integers as the forms write them: decimal or "$" hexadecimal (colours are $00BBGGRR).
std::optional<int> parseInteger(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // A leading "$" reads the rest as hexadecimal; any other text reads as decimal.
    const qlonglong v = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    // The range reaches 0xFFFFFFFF so that hexadecimal colour words fit; a value above INT_MAX
    // keeps its 32-bit pattern as an int, so "$80000005" gives the same int as clWindow.
    if (!ok || v < INT_MIN || v > 0xFFFFFFFFLL)
        return std::nullopt;
    return int(v);
}

std::optional<int> parseNamedInteger(const QMetaProperty& p, const QString& value)
{
    // A name is tried only in the table that the property's name ending selects: a "Color"
    // property takes "clRed", but a "Cursor" property does not. Any other text falls through to
    // parseInteger, which refuses text that is not a number.
    int ident = 0;
    if (endsWith(p, "Color") && IdentToColor(value, ident))
        return ident;
    if (endsWith(p, "Cursor") && IdentToCursor(value, ident))
        return ident;
    if (endsWith(p, "Charset") && lookupIdent(kCharsets, value, ident))
        return ident;
    return parseInteger(value);
}

// A value's name, any case, as the original's GetEnumValue reads it.
std::optional<int> enumKey(const QMetaEnum& e, const QString& name)
{
    // Keys are searched in declaration order, and the first key whose name matches gives the
    // value.
    for (int i = 0; i < e.keyCount(); ++i)
        if (sameName(name, e.key(i)))
            return e.value(i);
    return std::nullopt;
}

std::optional<int> parseEnum(const QMetaEnum& e, const QString& value)
{
    // The name is tried first. A number is accepted only when some key has that value, so for
    // TComboBoxStyle "2" gives csDropDownList and "7" is refused.
    if (const std::optional<int> v = enumKey(e, value.trimmed()))
        return v;
    const std::optional<int> number = parseInteger(value);
    if (number && e.valueToKey(*number))
        return number;
    return std::nullopt;
}

// Sets like "[fsBold, fsItalic]"; members are trimmed, an empty set is 0.
std::optional<int> parseSet(const QMetaEnum& e, const QString& value)
{
    QString t = value.trimmed();
    // Brackets are optional, so "fsBold,fsItalic" reads the same as "[fsBold,fsItalic]"; "[]" and
    // empty text both give 0.
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        t = t.mid(1, t.size() - 2);
    int bits = 0;
    // Empty members are skipped, so "[fsBold,]" is accepted. One unknown member refuses the whole
    // set.
    for (const QString& member : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<int> bit = enumKey(e, member.trimmed());
        if (!bit)
            return std::nullopt;
        bits |= *bit;
    }
    return bits;
}

QString setText(const QMetaEnum& e, int bits)
{
    QStringList members;
    // Keys whose value is 0 are never listed, and a key is listed only when all of its bits are
    // set. With keys a=1 and b=2, bits 3 read "[a,b]" and bits 0 read "[]".
    for (int i = 0; i < e.keyCount(); ++i)
        if (e.value(i) != 0 && (bits & e.value(i)) == e.value(i))
            members << QString::fromLatin1(e.key(i));
    return QLatin1Char('[') + members.join(QLatin1Char(',')) + QLatin1Char(']');
}

template <std::size_t N>
const char* identOf(const Ident (&table)[N], int value)
{
    for (const Ident& entry : table)
        if (entry.value == value)
            return entry.name;
    // Null when no entry has the value, so the caller falls back to decimal.
    return nullptr;
}

QString integerText(const QMetaProperty& p, int value)
{
    // Colour names are checked before character-set names. A Color property holding 255 reads
    // "clRed", a Charset property holding 134 reads "GB2312_CHARSET", and any other integer reads
    // in decimal.
    const char* ident = endsWith(p, "Color")     ? identOf(kColors, value)
                        : endsWith(p, "Charset") ? identOf(kCharsets, value)
                                                 : nullptr;
    return ident ? QString::fromLatin1(ident) : QString::number(value);
}

std::optional<QVariant> convertText(const QMetaProperty& p, const QString& value)
{
    // Sets are tried before plain enumerations, so a flag property always goes through parseSet
    // and its bracketed member list.
    if (p.isFlagType()) {
        const std::optional<int> bits = parseSet(p.enumerator(), value);
        return bits ? std::optional<QVariant>(*bits) : std::nullopt;
    }
    if (p.isEnumType()) {
        const std::optional<int> v = parseEnum(p.enumerator(), value);
        return v ? std::optional<QVariant>(*v) : std::nullopt;
    }
    switch (p.metaType().id()) {
    case QMetaType::QString:
        return QVariant(value);
    case QMetaType::QStringList:
        return QVariant(TextToStrings(value));
    case QMetaType::Bool: {
        const QString t = value.trimmed();
        // Only "True" or "False" is accepted, trimmed and in any case; "1" or "yes" is refused.
        if (sameName(t, "True") || sameName(t, "False"))
            return QVariant(sameName(t, "True"));
        return std::nullopt;
    }
    case QMetaType::Int: {
        const std::optional<int> v = parseNamedInteger(p, value);
        return v ? std::optional<QVariant>(*v) : std::nullopt;
    }
    case QMetaType::Double: {
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    case QMetaType::QChar:
        // Only the first character is kept, and it is not trimmed. Empty text is refused rather
        // than writing a null character.
        return value.isEmpty() ? std::nullopt : std::optional<QVariant>(value.at(0));
    default:
        break;
    }
    QVariant v(value);
    // Any other type is converted from the string by QVariant. Object-pointer properties are
    // always refused, so text can never set an object.
    if (p.metaType().flags() & QMetaType::PointerToQObject || !v.convert(p.metaType()))
        return std::nullopt;
    return v;
}

}  // namespace

QString StringsToText(const QStringList& lines)
{
    QString text;
    // Every line gets CR LF, the last one included, so ["a","b"] gives "a\r\nb\r\n" and an empty
    // list gives empty text.
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

QStringList TextToStrings(const QString& text)
{
    // Empty text is no lines at all, not one empty line.
    if (text.isEmpty())
        return {};
    QString t = text;
    // CR LF must be replaced before a lone CR; otherwise each CR LF would become two breaks and
    // add empty lines.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final break is dropped: "a\r\n" gives ["a"], while "a\r\n\r\n" gives ["a",""].
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

QString GetPropertyText(const QObject* object, const QMetaProperty& p)
{
    // A null object, or an invalid or unreadable property, reads as empty text, the same as
    // unknown kinds.
    if (!object || !p.isValid() || !p.isReadable())
        return {};
    const QVariant v = p.read(object);
    if (p.isFlagType())
        return setText(p.enumerator(), v.toInt());
    if (p.isEnumType()) {
        const char* key = p.enumerator().valueToKey(v.toInt());
        // An enumeration value without a key reads as its decimal number.
        return key ? QString::fromLatin1(key) : QString::number(v.toInt());
    }
    switch (p.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QStringList:
        return StringsToText(v.toStringList());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
        return integerText(p, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // These types are written in decimal through toLongLong, with no names.
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QChar:
        return QString(v.toChar());
    default:
        return {};
    }
}

bool SetPropertyText(QObject* object, const QMetaProperty& p, const QString& text)
{
    if (!object || !p.isValid() || !p.isWritable())
        return false;
    const std::optional<QVariant> value = convertText(p, text);
    // The text is converted before anything is written, so refused text leaves the property
    // unchanged; a write that Qt rejects also answers false.
    return value && p.write(object, *value);
}

bool IdentToColor(const QString& ident, int& color)
{
    return lookupIdent(kColors, ident, color);
}

bool ColorToIdent(int color, QString& ident)
{
    const char* name = identOf(kColors, color);
    // The ident is left untouched when the colour has no name.
    if (name)
        ident = QString::fromLatin1(name);
    return name != nullptr;
}

bool IdentToCursor(const QString& ident, int& cursor)
{
    return lookupIdent(kCursors, ident, cursor);
}
