/*
 * Converts automation arguments into plain values for the server objects: array elements, UTF-8
 * text, validated company ids, today's date and row arrays. It also wraps members so that any
 * standard exception reaches the caller as a DispatchError.
 */
#include "server/object/ServerSupport.h"

#include "db/Database.h"
#include "platform/Dispatch.h"
#include "platform/LegacyText.h"

#include <QDate>

namespace vyk::server {

std::vector<Variant> elementsOf(const Variant& v)
{
    if (v.isEmpty() || v.isNull())
        return {};
    if (!v.isArray())
        return {v};
    const VariantArray& a = v.array();
    // Only one-dimensional arrays are accepted; a two-dimensional grid is refused rather than
    // flattened.
    if (a.dimCount() != 1)
        throw DispatchError("A one-dimensional array was expected");
    return a.elements();
}

Variant elementAt(const Variant& array, int i, const char* what)
{
    // The whole array is copied before indexing, so a scalar answers at i = 0 and Empty fails for
    // every i.
    const std::vector<Variant> items = elementsOf(array);
    if (i < 0 || i >= static_cast<int>(items.size()))
        throw DispatchError(std::string(what) + ": element " + std::to_string(i) + " is missing");
    return items[static_cast<std::size_t>(i)];
}

std::string textOf(const Variant& v)
{
    return v.kind() == VarKind::Bytes ? decodeLegacy(v.asBytes().bytes, systemCodePage()) : VarToStr(v);
}

std::string companyId(const Variant& v)
{
    if (!v.isText() || !db::isValidCompanyId(VarToStr(v)))
        throw DispatchError("A company id is a text of 1 to 20 letters, digits or _, not " + v.debugString());
    return VarToStr(v);
}

std::string companyIdOrDefault(const Variant& v)
{
    // Empty, Null and "" short-circuit to "" before validation; any other value must pass
    // companyId.
    return v.isEmpty() || v.isNull() || (v.isText() && VarToStr(v).empty()) ? std::string() : companyId(v);
}

std::string todayText() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString(); }

Variant rowArray(const std::vector<std::vector<Variant>>& rows)
{
    if (rows.empty())
        return Variant();
    std::vector<Variant> out;
    out.reserve(rows.size());
    for (const auto& r : rows)
        out.push_back(VarArrayOf(r));
    return VarArrayOf(std::move(out));
}

DispatchObject::Method reportingErrors(DispatchObject::Method method)
{
    return [method = std::move(method)](DispatchObject::Args& args) -> Variant {
        try {
            return method(args);
        } catch (const DispatchError&) {
            throw;
        } catch (const std::exception& e) {
            throw DispatchError(e.what());
        }
    };
}

}  // namespace vyk::server
