#pragma once
// The Ration table: one record of 89 fields describing eight feed ingredients (name, as-fed price
// per tonne, dry matter %) and eight rations (percent of dry matter per ingredient): A-D for the
// background stage, E-H for finishing, and the user's notes.

#include "data/format_settings.h"
#include "data/record_set.h"

#include <string>
#include <vector>

namespace korva {

constexpr int kRationFieldCount = 89;
constexpr int kIngredientCount = 8;
constexpr int kRationCount = 8;
constexpr int kRationNotesField = 88; // ANotes

// Positions: names 0-7, prices 8-15, dry matter 16-23 (group g = 0, 1, 2; ingredient n = 1-8).
constexpr int IngredientFieldIndex(int group, int ingredient) {
    return 8 * group + ingredient - 1;
}
constexpr int IngredientNameField(int ingredient) {
    return IngredientFieldIndex(0, ingredient);
}
constexpr int IngredientPriceField(int ingredient) {
    return IngredientFieldIndex(1, ingredient);
}
constexpr int IngredientDMField(int ingredient) {
    return IngredientFieldIndex(2, ingredient);
}
// Share of ingredient n (1-8) in ration r (0 = A ... 7 = H).
constexpr int RationFieldIndex(int ration, int ingredient) {
    return 24 + 8 * ration + ingredient - 1;
}
// The ration letter 'A' ... 'H' of ration index 0 ... 7.
constexpr char RationLetter(int ration) {
    return static_cast<char>('A' + ration);
}

// The 89 field definitions in order, with their display formats ("#.##" prices, "0.0" the rest).
const std::vector<FieldDef>& RationFieldDefs();

// A new Ration table holding the default record.
RecordSet CreateRationTable(const FormatSettings& settings = {});

// The sum of the eight shares of ration r (0 = A ... 7 = H) of the current record, read as
// doubles (null as 0) and added in the order 1 to 8.
double RationTotal(const RecordSet& rations, int ration);

} // namespace korva
