#pragma once
// XML documents of the language files: loaded from a file or a text, UTF-8 inside. A document
// that declares a legacy encoding (GB2312, GBK, BIG5, CP437) is decoded before parsing.

#include <QString>

#include <string>

namespace pugi {
class xml_document;
}

namespace vyk {

// Parses the bytes into `doc`. On failure answers false and sets `reason` to the parser's
// reason with its line and column.
bool LoadXmlText(pugi::xml_document& doc, const std::string& bytes, QString& reason);
// The same for a file; a file that cannot be read fails with a reason naming it.
bool LoadXmlFile(pugi::xml_document& doc, const QString& fileName, QString& reason);

// Whether a component name or message key can name an element (and so be looked up by XPath).
bool IsXmlName(const QString& name);

// The code page an XML prolog declares (936, 950, 437), or 0 for UTF-8 or none.
int DeclaredCodePage(const std::string& bytes);

}  // namespace vyk
