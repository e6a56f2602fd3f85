/*
 * Turns XML bytes or a file into a pugixml document and turns any parser failure into a reason
 * that gives the line and column. LoadXmlFile reads the whole file and passes the bytes to
 * LoadXmlText. LoadXmlText asks DeclaredCodePage for a legacy code page and, if one is found, runs
 * decodeLegacy before parsing. IsXmlName stands apart and checks a name against a restricted
 * character set.
 */
#include "services/LibXml.h"

#include "platform/LegacyText.h"

#include <QFile>

#include <pugixml.hpp>

#include <algorithm>
#include <regex>

namespace vyk {

namespace {

// Line and column (both from 1) of a byte offset.
QString position(const std::string& text, std::ptrdiff_t offset)
{
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, std::ptrdiff_t(text.size()));
    const long line = 1 + std::count(text.begin(), end, '\n');
    const auto lineStart = std::find(std::make_reverse_iterator(end), text.rend(), '\n').base();
    return QStringLiteral("line %1, column %2").arg(line).arg(std::distance(lineStart, end) + 1);
}

}  // namespace

bool IsXmlName(const QString& name)
{
    // A name must be non-empty and start with a letter or "_". The loop accepts no ":", so a
    // prefixed name fails too.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    }
    return true;
}

int DeclaredCodePage(const std::string& bytes)
{
    static const std::regex prolog(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])",
                                   std::regex::icase);
    std::smatch m;
    // Only the first 200 bytes are searched, and the match ignores case. Any other declared name,
    // UTF-8 included, gives 0.
    const std::string head = bytes.substr(0, 200);
    if (!std::regex_search(head, m, prolog))
        return 0;
    std::string name = m[1].str();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (name == "GB2312" || name == "GBK" || name == "CP936" || name == "GB18030")
        return 936;
    if (name == "BIG5" || name == "BIG-5" || name == "CP950")
        return 950;
    if (name == "CP437" || name == "IBM437")
        return 437;
    return 0;
}

bool LoadXmlText(pugi::xml_document& doc, const std::string& bytes, QString& reason)
{
    const int codePage = DeclaredCodePage(bytes);
    const std::string text = codePage ? decodeLegacy(bytes, codePage) : bytes;
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (result)
        return true;
    // The offset refers to the decoded text, so the line and column count within it rather than
    // within the raw bytes.
    reason = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(result.description()), position(text, result.offset));
    return false;
}

bool LoadXmlFile(pugi::xml_document& doc, const QString& fileName, QString& reason)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    return LoadXmlText(doc, bytes.toStdString(), reason);
}

}  // namespace vyk
