#pragma once
// The user's number and date conventions taken from the locale: its decimal and grouping
// characters and its short date format, always with a four-digit year.

#include "data/format_settings.h"

#include <QLocale>

namespace korva {

// Characters the core cannot hold in one byte fall back to "." and ","; a short date format
// the core cannot read falls back to "M/d/yyyy".
FormatSettings FormatSettingsFromLocale(const QLocale& locale);

} // namespace korva
