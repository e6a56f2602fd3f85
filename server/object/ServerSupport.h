#pragma once
// Small helpers shared by the server objects: argument arrays, dates, failures.

#include "platform/Dispatch.h"
#include "platform/Variant.h"

#include <string>
#include <vector>

namespace vyk::server {

// The elements of a one-dimensional array in index order; a scalar is one element; Empty and
// Null are none.
std::vector<Variant> elementsOf(const Variant& v);
// The element at position i counted from the low bound, or raises DispatchError naming what.
Variant elementAt(const Variant& array, int i, const char* what);

// A value as UTF-8 text: legacy bytes are decoded from the system's code page, everything else
// as VarToStr writes it.
std::string textOf(const Variant& v);

// A company id from a call's argument: a text of the documented form (db::isValidCompanyId).
// Numbers, booleans and other texts are refused with a DispatchError, never turned into ids.
std::string companyId(const Variant& v);
// As companyId, but Empty, Null and "" give "" (the caller's default company).
std::string companyIdOrDefault(const Variant& v);

// Today as yyyymmdd.
std::string todayText();

// Wraps a member so that database and argument failures reach the caller as automation errors
// (DispatchError with their message), the same in-process as over the wire.
DispatchObject::Method reportingErrors(DispatchObject::Method method);

// Rows as a one-dimensional array (from 0) of row arrays (from 0); Empty for no rows.
Variant rowArray(const std::vector<std::vector<Variant>>& rows);

}  // namespace vyk::server
