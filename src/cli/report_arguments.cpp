/*
 * Turns the words after "report" into a ReportRequest, or into a message and no request.
 * ParseReportArguments reads all words first, sorting them into options and plain words, and only
 * then checks how they fit together, since options may come before the report's name. Which
 * reports exist and which of them simulate is looked up in kReportKinds by KindNamed and
 * Simulates.
 */
#include "cli/report_arguments.h"

#include <ostream>

namespace korva::cli {

namespace {

constexpr OptionHelp kPdfOption{"--pdf", "OUT.pdf", "the PDF file to write (required)",
                                Occurs::Required};
constexpr OptionHelp kReportSeedOption{
    "--seed", "S",
    "start every scenario's random numbers from S (0 to 4294967295), so the report repeats "
    "(default: new numbers for every run)"};
constexpr OptionHelp kReportProbabilityOption{
    "--probability", "P",
    "analysis and plans: ask for the ROE each scenario falls below with P percent chance; "
    "drivers: the chance of a loss the affordable purchase price may carry (0 to 100, default "
    "10)"};
constexpr OptionHelp kReportBelowOption{
    "--below", "X",
    "analysis and plans: ask for the chance of an ROE below X percent (a number, default 20)"};

constexpr OptionHelp kReportOptions[] = {kPdfOption, kReportSeedOption, kReportProbabilityOption,
                                         kReportBelowOption};

// The word must match exactly; "Analysis" or "plan" finds nothing.
std::optional<ReportKind> KindNamed(const std::string& word) {
    for (const ReportKindFacts& facts : kReportKinds) {
        if (word == facts.word)
            return facts.kind;
    }
    return std::nullopt;
}

} // namespace

const CommandHelp kReportHelp{
    "input|ration|analysis|drivers|plans FILE.krv", "print a report into a PDF file",
    kReportOptions,
    "The reports: input summary, ration summary, scenario analysis, risk drivers and "
    "marketing plans. The analysis, drivers and plans reports first simulate every scenario "
    "with a purchase date; the plans report shows the plans kept in the file, or their "
    "defaults.\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments.\n",
    "korva-cli report analysis herd.krv --pdf analysis.pdf --seed 2008"};

// A kind that is not in the table counts as not simulating, so the question options would be
// refused for it.
bool Simulates(ReportKind kind) {
    for (const ReportKindFacts& facts : kReportKinds) {
        if (facts.kind == kind)
            return facts.simulates;
    }
    return false;
}

std::optional<ReportRequest> ParseReportArguments(const std::vector<std::string>& args,
                                                  std::ostream& err) {
    ReportRequest request;
    std::vector<std::string> plain;
    // These flags record what was typed, because the questions have defaults and their values
    // alone cannot show whether an option was given.
    bool havePdf = false;
    bool questionsGiven = false;
    bool belowGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // An empty word counts as plain and so as one of the two expected. A data file whose name
        // starts with a dash would be taken for an option.
        if (word.empty() || word.front() != '-') {
            plain.push_back(word);
            continue;
        }
        const std::optional<GivenOption> given = TakeOption(args, i, kReportOptions, "report", err);
        if (!given) {
            return std::nullopt;
        }
        const std::string_view name = given->option->name;
        const std::string& value = given->value;
        if (name == kPdfOption.name) {
            // An empty value, as from an unset shell variable in quotes, is refused here rather
            // than when the file is written.
            if (value.empty()) {
                err << "korva-cli report: --pdf needs a file name\n";
                return std::nullopt;
            }
            request.pdf = value;
            havePdf = true;
        } else if (name == kReportSeedOption.name) {
            // The type sets the upper limit: 4294967295 is the largest value of 32 bits. Without
            // the option request.seed is not touched.
            const auto seed = ParseWhole<std::uint32_t>(value);
            if (!seed) {
                err << "korva-cli report: --seed must be a whole number from 0 to 4294967295, "
                       "not \""
                    << value << "\"\n";
                return std::nullopt;
            }
            // From here on the seed counts as given, and 0 is as valid as any other number.
            request.seed = *seed;
        } else {
            // The last branch takes whatever is left of kReportOptions, now --probability and
            // --below. An option added to the table needs its own branch above, or it lands here.
            if (!TakeQuestionNumber(name, value, request.questions, "report", err)) {
                return std::nullopt;
            }
            questionsGiven = true;
            belowGiven = belowGiven || name == kReportBelowOption.name;
        }
    }
    // From here the first failed check decides the message. "report foo" is told about the two
    // words it needs, not about the unknown name or the missing --pdf.
    if (plain.size() != 2) {
        err << "korva-cli report: give the report (input, ration, analysis, drivers or plans) and "
               "one data file\n";
        return std::nullopt;
    }
    const auto kind = KindNamed(plain[0]);
    if (!kind) {
        err << "korva-cli report: no report called \"" << plain[0]
            << "\"; choose input, ration, analysis, drivers or plans\n";
        return std::nullopt;
    }
    request.kind = *kind;
    request.file = plain[1];
    // Could not be tested inside the loop: in "--below 5 input herd.krv" the option is read before
    // the report's name.
    if (questionsGiven && !Simulates(request.kind)) {
        err << "korva-cli report: --probability belongs to the analysis, the drivers and the plans "
               "report, --below to the analysis report and the plans report\n";
        return std::nullopt;
    }
    // The check above cannot catch this, because the drivers report does take --probability;
    // belowGiven is kept for this case alone.
    if (request.kind == ReportKind::Drivers && belowGiven) {
        err << "korva-cli report: --below belongs to the analysis report and the plans report; the "
               "drivers report takes --probability, the chance of a loss\n";
        return std::nullopt;
    }
    // The loop sees only options that are present, so a missing one has to be caught here.
    if (!havePdf) {
        err << "korva-cli report: where to? Give --pdf OUT.pdf\n";
        return std::nullopt;
    }
    return request;
}

} // namespace korva::cli
