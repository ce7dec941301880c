#pragma once
// How field values and aggregates are written into memos.
#include "core/money.h"

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace qrv::report {

// The exact amount a value stands for: Money, integers, decimal text
// ("1234.50"); doubles are rounded once to whole cents. nullopt otherwise.
std::optional<qrv::Money> toMoney(const QVariant &value);

// Decimal picture formats: "000000" pads to six digits, "###0.00" writes at
// least one integer digit and two decimals, "R$ #,##0.00" groups thousands;
// text before and after the digits is kept. Decimals beyond the second are
// written as zeros; fewer round half away from zero. The minus sign goes
// right before the digits ("R$ -5,00").
QString formatNumber(qrv::Money value, const QString &picture, QChar decimalSeparator);

// A value as a memo shows it: dates "dd/MM/yyyy" (or `dateFormat` in the
// locale's month names), date-times with their time unless it is midnight,
// numbers through `numberFormat` when one is given, null as empty text.
QString formatValue(const QVariant &value, const QString &numberFormat,
                    const QString &dateFormat, const QLocale &locale);

QChar decimalSeparatorOf(const QLocale &locale);

// The locale every report prints in: Brazilian Portuguese ("1.234,56",
// "25 de setembro de 2024"), whatever the machine's.
QLocale reportLocale();

} // namespace qrv::report
