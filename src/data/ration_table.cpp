/*
 * Builds the field layout and the default content of the Ration table and sums up a ration. The
 * definitions, the default record and the index functions of the header all describe one field
 * order and have to change together. CreateRationTable fills a record by index, while RationTotal
 * looks its fields up by name.
 */
#include "data/ration_table.h"

#include <array>
#include <stdexcept>

namespace korva {
namespace {

struct DefaultIngredient {
    const char* name;
    double price; // negative: null (ingredient 1's price comes from the scenario)
    double dm;
    std::array<double, kRationCount> shares; // rations A ... H
};

// Rows are ingredients 1 to 8 in field order. Down each column the shares add up to 100, for
// example ration C: 27 + 45.8 + 15 + 10 + 1.7 + 0.5. A changed share needs a matching change
// elsewhere in its column.
constexpr std::array<DefaultIngredient, kIngredientCount> kDefaults{{
    {"Barley", -1, 85.0, {15.0, 0.0, 27.0, 0.0, 80.0, 39.9, 45.1, 42.5}},
    {"Barley Silage", 45.0, 45.0, {84.0, 100.0, 45.8, 0.0, 19.0, 27.0, 15.0, 21.0}},
    {"Finisher Mineral Premix", 950.0, 94.4, {0.0, 0.0, 0.0, 0.0, 1.0, 2.1, 2.4, 2.3}},
    {"Rye", 225.0, 89.5, {0.0, 0.0, 15.0, 0.0, 0.0, 20.0, 25.0, 22.5}},
    {"Mill Run Pellets", 175.0, 88.0, {0.0, 0.0, 10.0, 0.0, 0.0, 10.0, 10.0, 10.0}},
    {"Grower Mineral Premix", 950.0, 89.0, {1.0, 0.0, 1.7, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {"Hay", 65.0, 90.6, {0.0, 0.0, 0.0, 100.0, 0.0, 0.0, 0.0, 0.0}},
    {"Grain Screening Pellets", 150.0, 99.5, {0.0, 0.0, 0.5, 0.0, 0.0, 1.0, 2.5, 1.7}},
}};

} // namespace

const std::vector<FieldDef>& RationFieldDefs() {
    // Built on the first call and shared from then on, so the returned reference stays valid until
    // the program ends. The push order sets the indices: 8 names, 8 prices, 8 dry matter values,
    // 64 shares and the notes make 89.
    static const std::vector<FieldDef> defs = [] {
        std::vector<FieldDef> d;
        for (int n = 1; n <= kIngredientCount; ++n)
            d.push_back({"Name" + std::to_string(n), FieldType::String, 30, {}});
        for (int n = 1; n <= kIngredientCount; ++n)
            d.push_back({"Price" + std::to_string(n), FieldType::Double, 0, "#.##"});
        for (int n = 1; n <= kIngredientCount; ++n)
            d.push_back({"DM" + std::to_string(n), FieldType::Double, 0, "0.0"});
        // Rations form the outer loop to match RationFieldIndex: "B3" is ration 1, ingredient 3,
        // and sits at 24 + 8 + 3 - 1 = 34.
        for (int r = 0; r < kRationCount; ++r) {
            for (int n = 1; n <= kIngredientCount; ++n)
                d.push_back({std::string(1, RationLetter(r)) + std::to_string(n), FieldType::Double,
                             0, "0.0"});
        }
        d.push_back({"ANotes", FieldType::Memo, 240, {}});
        return d;
    }();
    return defs;
}

RecordSet CreateRationTable(const FormatSettings& settings) {
    Record r(kRationFieldCount);
    for (int n = 1; n <= kIngredientCount; ++n) {
        const DefaultIngredient& ing = kDefaults[static_cast<std::size_t>(n - 1)];
        r[static_cast<std::size_t>(IngredientNameField(n))] = std::string(ing.name);
        // The record starts out with nulls, so skipping a negative price leaves that field null
        // and the marker never reaches the table.
        if (ing.price >= 0)
            r[static_cast<std::size_t>(IngredientPriceField(n))] = ing.price;
        r[static_cast<std::size_t>(IngredientDMField(n))] = ing.dm;
        for (int x = 0; x < kRationCount; ++x)
            r[static_cast<std::size_t>(RationFieldIndex(x, n))] =
                ing.shares[static_cast<std::size_t>(x)];
    }
    r[kRationNotesField] = std::string("Write your notes here...");
    RecordSet table;
    table.setFormatSettings(settings);
    table.replaceAll(RationFieldDefs(), {std::move(r)}, std::nullopt);
    return table;
}

double RationTotal(const RecordSet& rations, int ration) {
    // Without this check index 8 would give the letter 'I' and fail later with a message about an
    // unknown field.
    if (ration < 0 || ration >= kRationCount)
        throw std::out_of_range("No ration with index " + std::to_string(ration));
    double total = 0.0;
    const std::string letter(1, RationLetter(ration));
    // Ration 2 adds C1 to C8. On a table without records each field reads as null, so the total is
    // 0.
    for (int n = 1; n <= kIngredientCount; ++n)
        total += rations.field(letter + std::to_string(n)).asDouble();
    return total;
}

} // namespace korva
