// libFuzzer target for the text users type: numbers and dates in their own format, the bound
// edits of the input and ration windows, the stage ends the input window derives from them, the
// analysis window's two questions, the Risk Drivers window's chance of a loss, the seed of
// Simulation Options and korva-cli's arguments. No text may crash a reader or reach undefined
// behaviour, and what a reader accepts must keep its promise: a number shown and read back is the
// same number to the digits shown, a date shown and read back is the same day, a probability is
// within 0 to 100, a refusal says why.
//
// An input is four bytes of settings and the typed text:
//   byte 0  the reader (low three bits): 0 numbers, 1 dates, 2 a bound edit, 3 the stage ends,
//           4 an analysis question, 5 the chance of a loss, 6 the seed, 7 korva-cli's arguments
//   byte 1  the number format: decimal separator '.' or ',' (bit 0), thousands separator ',', '.',
//           ' ' or '\'' (bits 1-2), as the program takes them from the locale
//   byte 2  the short date format: the order of day, month and year, one or two digits for day
//           and month, the two separators
//   byte 3  a choice within the reader (the field edited, the question row, the command)

#include "cli/command.h"
#include "cli/data_commands.h"
#include "cli/drivers_command.h"
#include "cli/run_arguments.h"
#include "cli/simulate_command.h"
#include "data/dates.h"
#include "data/format_settings.h"
#include "data/number_format.h"
#include "data/ration_table.h"
#include "data/record_set.h"
#include "data/scenario_table.h"
#include "evaluation/analysis_table.h"
#include "evaluation/risk_drivers.h"
#include "ports/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace korva;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// ---- the user's format ------------------------------------------------------------------------

// Short date formats as the program takes them from the locale: day, month and a four-digit year
// in any order, each pair separated by one character.
std::string ShortDatePattern(unsigned choice) {
    static constexpr const char* kOrders[] = {"Mdy", "dMy", "yMd", "ydM", "dyM", "Myd"};
    static constexpr char kSeparators[] = {'/', '.', '-', ' ', ','};
    const std::string_view order = kOrders[choice % 6];
    choice /= 6;
    const bool twoDigitDay = (choice & 1) != 0;
    const bool twoDigitMonth = (choice & 2) != 0;
    choice >>= 2;
    const char first = kSeparators[choice % 5];
    const char second = choice >= 5 ? kSeparators[(choice + 1) % 5] : first;
    std::string pattern;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0)
            pattern.push_back(i == 1 ? first : second);
        switch (order[i]) {
        case 'd':
            pattern += twoDigitDay ? "dd" : "d";
            break;
        case 'M':
            pattern += twoDigitMonth ? "MM" : "M";
            break;
        default:
            pattern += "yyyy";
        }
    }
    return pattern;
}

FormatSettings SettingsFrom(std::uint8_t numbers, std::uint8_t date) {
    static constexpr char kGroupings[] = {',', '.', ' ', '\''};
    FormatSettings settings;
    settings.decimalSeparator = (numbers & 1) != 0 ? ',' : '.';
    settings.thousandSeparator = kGroupings[(numbers >> 1) & 3];
    if (settings.thousandSeparator == settings.decimalSeparator)
        settings.thousandSeparator = settings.decimalSeparator == ',' ? '.' : ',';
    settings.shortDate = DateFormat(ShortDatePattern(date));
    return settings;
}

// ---- numbers shown and read back --------------------------------------------------------------

std::string Without(std::string_view text, std::string_view characters) {
    std::string out;
    for (const char c : text) {
        if (characters.find(c) == std::string_view::npos)
            out.push_back(c);
    }
    return out;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

// How far a shown number may lie from the value: half of its last digit, the formatter's
// reduction to 15 significant digits, and the reading's own rounding.
double ShownTolerance(double value, std::optional<int> decimals) {
    const double lastDigit = decimals ? 0.5 * std::pow(10.0, -*decimals) * (1 + 1e-9) : 0.0;
    return lastDigit + std::fabs(value) * 1e-14 + std::numeric_limits<double>::denorm_min();
}

// What a display pattern (simple sections, no quoted literals) makes of `value`: the number it
// shows and the digits after the point it shows it with (none for the general form).
struct ShownNumber {
    double value;
    std::optional<int> decimals;
};

ShownNumber WhatPatternShows(std::string_view pattern, double value) {
    if (pattern.empty() || std::fabs(value) >= 1e18)
        return {value, std::nullopt};
    const std::vector<std::string> sections = Split(pattern, ';');
    auto usable = [&](std::size_t i) { return i < sections.size() && !sections[i].empty(); };
    std::string_view section = sections[0];
    ShownNumber shown{value, 0};
    if (value < 0 && usable(1)) {
        // The negative section shows the magnitude; it has no minus sign of its own.
        section = sections[1];
        shown.value = -value;
    } else if (value == 0 && usable(2)) {
        section = sections[2];
    }
    const std::size_t point = section.find('.');
    if (point != std::string_view::npos) {
        const std::string_view after = section.substr(point + 1);
        shown.decimals = static_cast<int>(std::count(after.begin(), after.end(), '0') +
                                          std::count(after.begin(), after.end(), '#'));
    }
    return shown;
}

// The text `shown` reads back, grouping and "%" aside, as the number `pattern` shows for `value`.
void CheckReadsBack(std::string_view shown, std::string_view pattern, double value,
                    const FormatSettings& format) {
    const ShownNumber expected = WhatPatternShows(pattern, value);
    const double tolerance = ShownTolerance(expected.value, expected.decimals);
    const std::string digits = Without(shown, std::string{format.thousandSeparator, '%'});
    if (digits.empty()) {
        // A pattern of optional digits shows nothing for a value that rounds to zero.
        Check(std::fabs(expected.value) <= tolerance);
        return;
    }
    const std::optional<double> back = ParseDouble(digits, format.decimalSeparator);
    Check(back.has_value());
    Check(std::fabs(*back - expected.value) <= tolerance);
}

// Thousands grouped by three from the decimal separator leftwards: "12,345,678.90".
void CheckGrouping(std::string_view shown, const FormatSettings& format) {
    std::string_view whole = shown.substr(0, shown.find(format.decimalSeparator));
    if (!whole.empty() && whole.front() == '-')
        whole.remove_prefix(1);
    if (!whole.empty() && whole.back() == '%')
        whole.remove_suffix(1);
    const std::vector<std::string> groups = Split(whole, format.thousandSeparator);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string& group = groups[i];
        Check(i == 0 ? !group.empty() && group.size() <= 3 : group.size() == 3);
        Check(std::all_of(group.begin(), group.end(), [](char c) { return c >= '0' && c <= '9'; }));
    }
}

// The display patterns the program shows numbers with.
constexpr const char* kPatterns[] = {
    "0",     "0.0",      "0.00",      "0.0000",    "#.##",       "#,##0",     "#,##0.00",
    "0;#;#", "0.00;#;#", "0.0000;;#", "#,##0.00%", "#,###0.00%", "#,##0.000",
};

void FuzzNumber(std::string_view text, const FormatSettings& format) {
    const std::optional<double> value = ParseDouble(text, format.decimalSeparator);
    // A whole number is a number with any decimal separator.
    if (const std::optional<std::int32_t> whole = ParseInteger(text)) {
        Check(value.has_value() && *value == static_cast<double>(*whole));
        Check(ParseInteger(std::to_string(*whole)) == whole);
    }
    if (!value)
        return;
    Check(std::isfinite(*value));
    CheckReadsBack(FormatGeneral(*value, format.decimalSeparator), "", *value, format);
    for (const char* pattern : kPatterns) {
        const std::string shown =
            FormatFloat(pattern, *value, format.decimalSeparator, format.thousandSeparator);
        CheckReadsBack(shown, pattern, *value, format);
        if (std::string_view(pattern).starts_with("#,##") && std::fabs(*value) < 1e18)
            CheckGrouping(shown, format);
    }
}

// ---- dates ------------------------------------------------------------------------------------

void CheckDay(DayNumber day) {
    const CivilDate civil = CivilFromDayNumber(day);
    Check(IsValidCivilDate(civil.year, civil.month, civil.day));
    Check(DayNumberFromCivil(civil.year, civil.month, civil.day) == day);
}

// The numbers in a text in their order, with the count of digits each was written with.
std::vector<std::pair<long long, std::size_t>> NumbersIn(std::string_view text) {
    std::vector<std::pair<long long, std::size_t>> numbers;
    bool inNumber = false;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (digit && !inNumber)
            numbers.emplace_back(0, 0);
        if (digit && numbers.back().second < 18) {
            numbers.back().first = numbers.back().first * 10 + (c - '0');
            ++numbers.back().second;
        }
        inNumber = digit;
    }
    return numbers;
}

// The day read is the day typed: shown in the same format it has the same day, month and year
// numbers (a year typed with one or two digits only its last two).
void CheckSameNumbers(std::string_view typed, std::string_view shown) {
    const auto typedNumbers = NumbersIn(typed);
    const auto shownNumbers = NumbersIn(shown);
    Check(typedNumbers.size() == 3 && shownNumbers.size() == 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [value, digits] = typedNumbers[i];
        const long long expected = shownNumbers[i].first;
        Check(digits <= 2 && shownNumbers[i].second == 4 ? value == expected % 100
                                                         : value == expected);
    }
}

void FuzzDate(std::string_view text, const FormatSettings& format, std::uint8_t choice) {
    if ((choice & 1) != 0) {
        // Any pattern at all, the first line of the text: nothing may crash, and a date read is a
        // day of the calendar.
        const std::size_t newline = text.find('\n');
        const DateFormat any(std::string(text.substr(0, newline)));
        const std::string_view typed =
            newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (const std::optional<DayNumber> day = any.parse(typed)) {
            CheckDay(*day);
            (void)any.format(*day);
        }
        return;
    }
    const std::optional<DayNumber> day = format.shortDate.parse(text);
    if (!day) {
        Check(!InvalidDateMessage(text).empty());
        return;
    }
    CheckDay(*day);
    const std::string shown = format.shortDate.format(*day);
    CheckSameNumbers(text, shown);
    // Shown in the short date format, in ISO form and in full, it is the same day.
    Check(format.shortDate.parse(shown) == day);
    Check(DateFormat("yyyy-MM-dd").parse(FormatIsoDate(*day)) == day);
    Check(!FormatLongDate(*day).empty());
}

// ---- the bound edits --------------------------------------------------------------------------

// A text typed into the edit of a field (the ration table's when the top bit of `choice` is set,
// the field by the rest): the field takes it as its readers do, and what the edit then shows
// reads back as the same value to the digits shown.
void FuzzBoundEdit(std::string_view text, const FormatSettings& format, std::uint8_t choice) {
    const bool rations = (choice & 0x80) != 0;
    RecordSet table = rations ? CreateRationTable(format) : CreateScenarioTable(format);
    const int index = (choice & 0x7F) % table.fieldCount();
    Field field = table.field(index);
    try {
        field.setString(text);
    } catch (const ConversionError& error) {
        Check(error.what()[0] != '\0');
        return;
    }
    if (text.empty()) {
        Check(field.isNull());
        return;
    }
    const FieldDef& def = field.def();
    switch (def.type) {
    case FieldType::Integer:
        Check(field.asInteger() == ParseInteger(text));
        break;
    case FieldType::Double: {
        const double value = field.asDouble();
        Check(value == ParseDouble(text, format.decimalSeparator));
        CheckReadsBack(field.displayText(), def.displayFormat, value, format);
        if (!rations && index < kScenarioCaptionCount) {
            // The main grid shows the scenario's numbers in its own patterns, and none of the
            // prices of the other price mode.
            using namespace scenario;
            const std::string grid = ScenarioDisplayText(table, table.recNo(), index);
            const bool futures = table.field(CanadianPrice).asString() == "1";
            const bool otherMode = futures ? index >= CPriceH && index <= CPriceL
                                           : index >= FPriceH && index <= CurrencyL;
            if (otherMode)
                Check(grid.empty());
            else
                CheckReadsBack(grid, ScenarioDisplayFormat(index), value, format);
        }
        break;
    }
    case FieldType::Date: {
        const std::optional<DayNumber> day = field.asDate();
        Check(day.has_value() && day == format.shortDate.parse(text));
        CheckDay(*day);
        field.setString(field.displayText());
        Check(field.asDate() == day);
        break;
    }
    case FieldType::String: {
        // Cut to the field's width in characters, never inside a character.
        const std::string stored = field.asString();
        Check(text.substr(0, stored.size()) == stored);
        const auto characters = std::count_if(stored.begin(), stored.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        Check(def.size <= 0 || characters <= def.size);
        Check(stored.size() == text.size() || characters == def.size);
        break;
    }
    case FieldType::Memo:
        Check(field.asString() == text);
        break;
    }
}

// ---- the input window's stage ends ------------------------------------------------------------

bool IsNotFiniteText(std::string_view text) {
    return text == "INF" || text == "-INF" || text == "NAN";
}

// The purchase date, weight, days on feed and daily gains as typed, one per line.
void FuzzStageEnds(std::string_view text, const FormatSettings& format) {
    std::vector<std::string> lines = Split(text, '\n');
    lines.resize(8);
    const StageInputs inputs{lines[0], lines[1], lines[2], lines[3],
                             lines[4], lines[5], lines[6], lines[7]};
    StageEnds ends;
    try {
        ends = DeriveStageEnds(inputs, format);
    } catch (const ConversionError&) {
        // Only a purchase date gives dates that can fall outside the calendar.
        Check(!inputs.inDate.empty());
        return;
    }
    for (const auto* date : {&ends.outDateBkg, &ends.outDatePasture, &ends.outDateFinish}) {
        if (inputs.inDate.empty()) {
            Check(*date == std::string());
        } else if (*date && !(*date)->empty()) {
            const std::optional<DayNumber> day = format.shortDate.parse(**date);
            Check(day.has_value());
            CheckDay(*day);
        }
    }
    Check(inputs.inDate.empty() || (ends.outDateFinish && !ends.outDateFinish->empty()));
    bool allFinite = true;
    for (const auto* weight : {&ends.outWtBkg, &ends.outWtPasture, &ends.outWtFinish}) {
        if (*weight && !(*weight)->empty()) {
            allFinite = allFinite && !IsNotFiniteText(**weight);
            Check(IsNotFiniteText(**weight) ||
                  ParseDouble(**weight, format.decimalSeparator).has_value());
        }
    }
    // The fields take what the window derives (a weight beyond any number aside).
    RecordSet scenarios = CreateScenarioTable(format);
    try {
        ApplyStageEnds(scenarios, ends);
    } catch (const ConversionError&) {
        Check(!allFinite);
    }
}

// ---- the analysis window's questions ----------------------------------------------------------

struct Analysis {
    ScenarioResults results{AnalysisTable::ScenarioColumns};
    AnalysisTable table;
};

// Six scenario columns: filled ones with rising, flat, stepped and wide ROE profiles, one that
// was run but is not shown, and one shown whose slot is empty.
const Analysis& AnalysisOfRuns() {
    static const Analysis analysis = [] {
        Analysis a;
        auto store = [&](int slot, auto pointOf) {
            SimulationResult result;
            for (int q = 1; q <= ProfilePointCount; ++q)
                result.profileB[static_cast<std::size_t>(q)] = pointOf(q);
            a.results.store(slot, result);
        };
        store(1, [](int q) { return -13.5 + q; });
        store(2, [](int) { return 5.0; });
        store(3, [](int q) { return (q / 100) * 10.0 - 50.0; });
        store(4, [](int q) { return q * 0.25; });
        store(6, [](int q) { return -1e6 + q * 2e3; });
        for (int column : {1, 2, 3, 5, 6})
            a.table.setCell(column, 3, "5/22/2006");
        return a;
    }();
    return analysis;
}

// The lowest and highest points of a scenario's ROE profile.
std::pair<double, double> ProfileRange(const ScenarioResults& results, int column) {
    const Profile& profile = results.slot(column).profileB;
    const auto [low, high] = std::minmax_element(profile.begin() + 1, profile.end());
    return {*low, *high};
}

void CheckQuestionAnswers(const AnalysisTable& table, const ScenarioResults& results, int row,
                          const FormatSettings& format) {
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        const std::string& cell = table.cell(column, row);
        if (!table.isFilled(column)) {
            Check(cell.empty());
            continue;
        }
        const std::optional<double> number = ParseDouble(
            Without(cell, std::string{format.thousandSeparator, '%'}), format.decimalSeparator);
        Check(number.has_value());
        if (row == AnalysisTable::LevelRow) {
            // A chance in percent.
            Check(*number >= 0.0 && *number <= 100.0);
        } else {
            // A level of the scenario's own profile.
            const auto [low, high] = ProfileRange(results, column);
            Check(*number >= low - ShownTolerance(low, 2) &&
                  *number <= high + ShownTolerance(high, 2));
        }
    }
}

void FuzzQuestion(std::string_view text, const FormatSettings& format, std::uint8_t choice) {
    const Analysis& analysis = AnalysisOfRuns();
    const int row = (choice & 1) != 0 ? AnalysisTable::LevelRow : AnalysisTable::ProbabilityRow;
    AnalysisTable table = analysis.table;
    const QuestionEdit edit = ApplyQuestionText(table, analysis.results, row, text, format);
    const std::optional<double> number = ParseDouble(text, format.decimalSeparator);

    if (edit != QuestionEdit::Applied) {
        // Nothing changes, and the reason fits the text.
        for (int column = 0; column < AnalysisTable::ColumnCount; ++column) {
            for (int r = 0; r < AnalysisTable::RowCount; ++r)
                Check(table.cell(column, r) == analysis.table.cell(column, r));
        }
        if (edit == QuestionEdit::Skipped)
            Check(text.empty() || text == "-" || text == ".");
        if (edit == QuestionEdit::NotANumber)
            Check(!number.has_value());
        if (edit == QuestionEdit::NotAProbability)
            Check(row == AnalysisTable::ProbabilityRow && number && !IsProbability(*number));
        return;
    }
    Check(number.has_value());
    Check(row != AnalysisTable::ProbabilityRow || (*number >= 0.0 && *number <= 100.0));
    CheckQuestionAnswers(table, analysis.results, row, format);

    // Kept in column 0, the number reads back and fills every column as the edit did.
    AnalysisTable kept = analysis.table;
    kept.setCell(0, row, std::string(text));
    Check(RowNumber(kept, row, format) == number);
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        FillQuestionRow(kept, analysis.results, column, row, format);
        Check(kept.cell(column, row) == table.cell(column, row));
    }
}

// ---- the Risk Drivers window's chance of a loss and the seed ----------------------------------

void FuzzChance(std::string_view text, const FormatSettings& format) {
    const std::optional<double> chance = ParseChanceOfLoss(text, format);
    if (chance)
        Check(*chance >= 0.0 && *chance <= 100.0 &&
              chance == ParseDouble(text, format.decimalSeparator));
    // The window and korva-cli's --probability take the same chances.
    if (format.decimalSeparator == '.') {
        cli::QuestionNumbers numbers;
        std::ostringstream err;
        const bool taken =
            cli::TakeQuestionNumber("--probability", std::string(text), numbers, "drivers", err);
        Check(taken == chance.has_value());
        Check(!taken || numbers.probability == *chance);
        Check(taken == err.str().empty());
    }
}

void FuzzSeed(std::string_view text) {
    const std::optional<std::uint32_t> seed = ParseSeedText(text);
    // Simulation Options and korva-cli's --seed take the same seeds.
    Check(seed == cli::ParseWhole<std::uint32_t>(std::string(text)));
    if (!seed)
        return;
    Check(std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
    Check(ParseSeedText(std::to_string(*seed)) == seed);
}

// ---- korva-cli's arguments --------------------------------------------------------------------

struct ParsedCommand {
    std::optional<cli::RunArguments> arguments;
    cli::QuestionNumbers questions;
};

// The options of "simulate" and "drivers" as their help lists them (which is what their parsers
// take), wired to the shared reader as their commands wire them.
ParsedCommand ParseCommand(const std::vector<std::string>& args, bool drivers, std::ostream& err) {
    ParsedCommand parsed;
    cli::RunOptionHooks hooks;
    const char* name = drivers ? "drivers" : "simulate";
    if (!drivers) {
        hooks.takeSwitch = [](const std::string&) {}; // --quantiles
    }
    hooks.takeValue = [&](const std::string& option, const std::string& value, std::ostream& e) {
        return cli::TakeQuestionNumber(option, value, parsed.questions, name, e);
    };
    const cli::CommandHelp& help = drivers ? cli::kDriversHelp : cli::kSimulateHelp;
    parsed.arguments = cli::ParseRunArguments(args, name, help.options, hooks, err);
    return parsed;
}

void CheckCommand(const std::vector<std::string>& args, const ParsedCommand& parsed,
                  const std::string& err) {
    // A refusal says why; a success says nothing.
    Check(parsed.arguments.has_value() == err.empty());
    if (!parsed.arguments) {
        Check(err.rfind("korva-cli ", 0) == 0 && err.back() == '\n');
        return;
    }
    const cli::RunArguments& a = *parsed.arguments;
    Check(std::find(args.begin(), args.end(), a.file) != args.end());
    Check(a.file.empty() || a.file.front() != '-');
    Check(!a.scenario || (*a.scenario >= 1 && *a.scenario <= AnalysisTable::ScenarioColumns));
    Check(a.iterations > 0 && a.iterations % 1000 == 0 && a.iterations <= cli::kMaxIterations);

    // The questions are numbers the analysis window takes as typed.
    const cli::QuestionNumbers& q = parsed.questions;
    Check(q.probability >= 0.0 && q.probability <= 100.0 && std::isfinite(q.below));
    Check(ParseDouble(q.probabilityText) == q.probability && ParseDouble(q.belowText) == q.below);
    const Analysis& analysis = AnalysisOfRuns();
    AnalysisTable table = analysis.table;
    cli::AskQuestions(table, q);
    const FormatSettings typedByCli;
    Check(RowNumber(table, AnalysisTable::ProbabilityRow, typedByCli) == q.probability);
    Check(RowNumber(table, AnalysisTable::LevelRow, typedByCli) == q.below);
    for (const int row : {AnalysisTable::ProbabilityRow, AnalysisTable::LevelRow}) {
        Check(ApplyQuestionText(table, analysis.results, row, table.cell(0, row), typedByCli) ==
              QuestionEdit::Applied);
    }
}

int ReadSimulate(const std::vector<std::string>& args, cli::CommandIo io) {
    std::ostringstream err;
    const ParsedCommand parsed = ParseCommand(args, false, err);
    CheckCommand(args, parsed, err.str());
    io.err << err.str();
    return parsed.arguments ? cli::kExitOk : cli::kExitUsage;
}

int ReadDrivers(const std::vector<std::string>& args, cli::CommandIo io) {
    std::ostringstream err;
    const ParsedCommand parsed = ParseCommand(args, true, err);
    CheckCommand(args, parsed, err.str());
    io.err << err.str();
    return parsed.arguments ? cli::kExitOk : cli::kExitUsage;
}

int ReadPlain(const std::vector<std::string>& args, cli::CommandIo io) {
    return cli::TakesPlainArguments(args, 1, "dump", io.err) ? cli::kExitOk : cli::kExitUsage;
}

// The words of a command line, one per line of the text.
void FuzzCommandLine(std::string_view text, std::uint8_t choice) {
    const std::vector<std::string> words = Split(text, '\n');
    static const cli::Command kCommands[] = {
        {"simulate", &cli::kSimulateHelp, ReadSimulate},
        {"drivers", &cli::kDriversHelp, ReadDrivers},
        {"dump", &cli::kDumpHelp, ReadPlain},
    };
    std::ostringstream out;
    std::ostringstream err;
    SteadyClock clock;
    const cli::CommandIo io{out, err, clock};
    int code = 0;
    switch (choice % 3) {
    case 0:
        code = ReadSimulate(words, io);
        break;
    case 1:
        code = ReadDrivers(words, io);
        break;
    default:
        // The whole command line: the command's name first.
        code = cli::RunCli(kCommands, words, io);
        Check(code == cli::kExitOk || code == cli::kExitUsage);
        // A usage error is one line and where the help is.
        Check(code == cli::kExitOk || err.str().find("Try 'korva-cli") != std::string::npos);
        return;
    }
    Check((code == cli::kExitOk) == err.str().empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kSettingsBytes = 4;
    if (size < kSettingsBytes)
        return 0;
    const FormatSettings format = SettingsFrom(data[1], data[2]);
    const std::uint8_t choice = data[3];
    const std::string_view text(reinterpret_cast<const char*>(data + kSettingsBytes),
                                size - kSettingsBytes);
    switch (data[0] & 7) {
    case 0:
        FuzzNumber(text, format);
        break;
    case 1:
        FuzzDate(text, format, choice);
        break;
    case 2:
        FuzzBoundEdit(text, format, choice);
        break;
    case 3:
        FuzzStageEnds(text, format);
        break;
    case 4:
        FuzzQuestion(text, format, choice);
        break;
    case 5:
        FuzzChance(text, format);
        break;
    case 6:
        FuzzSeed(text);
        break;
    default:
        FuzzCommandLine(text, choice);
        break;
    }
    return 0;
}
