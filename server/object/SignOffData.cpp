/*
 * Parses the sign-off request document into forms and renders their approval steps in the two
 * reply shapes. parseSignOffRequest only checks that a FormSet tag exists, then uses regexes to
 * pick every self-closing Form element and read four single-quoted attributes. Both reply builders
 * pair each form with the step list at the same index, so steps must hold one list per form.
 */
#include "server/object/SignOffData.h"

#include "platform/Dispatch.h"

#include <regex>

namespace vyk::server {

namespace {

std::string attribute(const std::string& element, const char* name)
{
    // Matches name='value' with optional blanks around the equal sign; a missing attribute or a
    // double-quoted value yields an empty string.
    const std::regex re(std::string(name) + R"(\s*=\s*'([^']*)')");
    std::smatch m;
    return std::regex_search(element, m, re) ? m[1].str() : std::string();
}

std::string xmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<SignOffForm> parseSignOffRequest(const std::string& request)
{
    if (request.find("<FormSet>") == std::string::npos)
        throw DispatchError("Sign-off request has no FormSet");
    std::vector<SignOffForm> forms;
    // Only self-closing Form elements match; a Form written with a separate closing tag is not
    // found.
    static const std::regex form(R"(<Form\b([^>]*)/>)");
    for (auto it = std::sregex_iterator(request.begin(), request.end(), form); it != std::sregex_iterator(); ++it) {
        const std::string element = (*it)[1];
        forms.push_back({attribute(element, "wfFormType"), attribute(element, "wfSheetNo"),
                         attribute(element, "wfParameter3"), attribute(element, "wfParameter4")});
    }
    return forms;
}

Variant signOffArrayReply(const std::vector<SignOffForm>& forms, const std::vector<std::vector<SignOffStep>>& steps)
{
    // The first element is the form count, so a reply for 2 forms is [2, entry, entry].
    std::vector<Variant> reply{static_cast<int>(forms.size())};
    for (std::size_t f = 0; f < forms.size(); ++f) {
        std::vector<Variant> entry{"", forms[f].formType, forms[f].sheetNo, forms[f].parameter3, forms[f].parameter4};
        const auto& list = steps[f];
        if (!list.empty()) {
            // The table is column-major, 13 columns by step count: 3 steps give bounds [0..12,
            // 0..2], and step s, column c sits at (c, s).
            Variant table = VarArrayCreate({0, 12, 0, static_cast<int>(list.size()) - 1});
            for (std::size_t s = 0; s < list.size(); ++s)
                for (int c = 0; c < 13; ++c)
                    table.at(c, static_cast<int>(s)) = list[s].columns[static_cast<std::size_t>(c)];
            entry.push_back(std::move(table));
        }
        reply.push_back(VarArrayOf(std::move(entry)));
    }
    return VarArrayOf(std::move(reply));
}

std::string signOffXmlReply(const std::vector<SignOffForm>& forms, const std::vector<std::vector<SignOffStep>>& steps)
{
    std::string xml = "<FormSet>";
    for (std::size_t f = 0; f < forms.size(); ++f) {
        const auto& list = steps[f];
        // Forms without steps are left out of the XML entirely, while the array reply keeps them
        // as five-element entries.
        if (list.empty())
            continue;
        xml += "<Form wfFormType=\"" + xmlEscape(forms[f].formType) + "\" wfSheetNo=\""
               + xmlEscape(forms[f].sheetNo) + "\">";
        // One token per step: gate, branch, approver, title, result, time, remark (two blanks
        // apart, as the client's heading), then the final result.
        for (const SignOffStep& s : list) {
            const auto& c = s.columns;
            xml += xmlEscape(c[0] + "  " + c[1] + "  " + c[10] + "  " + c[12] + "  " + c[6] + "  " + c[5] + "  "
                             + s.remark)
                   + "||";
        }
        // The final token is the first text when the last step's column 6 is "Y" and the second
        // text otherwise.
        xml += xmlEscape(list.back().columns[6] == "Y" ? "核准" : "签核中");
        xml += "</Form>";
    }
    return xml + "</FormSet>";
}

}  // namespace vyk::server
