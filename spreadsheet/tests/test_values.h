#pragma once
// Small readers for the spreadsheet tests.
#include "office/office_api.h"

#include <cmath>
#include <exception>
#include <string>

namespace qrv::spreadsheet::test {

// A property value as a whole number (floats rounded, booleans 0 or 1);
// -1 for anything else.
inline long long asInt(const office::Value &v)
{
    if (const auto *n = std::get_if<long long>(&v))
        return *n;
    if (const auto *d = std::get_if<double>(&v))
        return std::llround(*d);
    if (const auto *b = std::get_if<bool>(&v))
        return *b;
    return -1;
}

// The text of the error f raises, or "(no error)".
template <typename F>
std::string errorOf(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace qrv::spreadsheet::test
