// Prints what one run of a scenario is made of, as the engine gets it (the feedlot model's
// constants, the price triangles and their correlations), as JSON for the NumPy version of the
// same model (numpy_model.py), which the whole-process comparison runs beside korva-cli.
//
//   korva_peer_inputs FILE.krv SCENARIO > inputs.json

#include "data/scenario_file.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace korva;

// Gives the shortest text that reads back as the same double (0.1 gives "0.1"), with a decimal
// point in any locale. That is at most 24 characters, so 64 leave room and the error code needs no
// test.
std::string Number(double value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Writes the elements from index `from` to the end: {0, 1.5, 2} from 1 gives "[1.5, 2]", and a
// `from` at or past the end gives "[]".
template <typename Values> std::string List(const Values& values, std::size_t from) {
    std::string text = "[";
    for (std::size_t i = from; i < values.size(); ++i) {
        text += (i > from ? ", " : "") + Number(values[i]);
    }
    return text + "]";
}

} // namespace

// Only the JSON goes to standard output and messages go to standard error, so a redirected file
// never holds a message. Exit code 2 is a wrong argument count, 1 a scenario that PrepareRun
// refuses.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: korva_peer_inputs FILE.krv SCENARIO\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // does not open reads as no bytes.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    SteadyClock clock;
    Workspace workspace(clock);
    // The file's tables must be in the workspace before the scenario is selected in them.
    ApplyScenarioFile(ReadScenarioFile(bytes), workspace.rations(), workspace.scenarios());
    workspace.scenarios().setRecNo(std::stoi(argv[2]));
    CollectingPrompts prompts;
    // Default options will do, because the iterations, seed and threads are not printed.
    const std::optional<PreparedRun> run = PrepareRun(workspace, prompts, SimulationOptions{});
    if (!run) {
        std::cerr << "the scenario cannot be run\n";
        return 1;
    }
    const FeedlotModel& m = run->model;
    std::cout << "{\n  \"canadian\": " << (m.canadianMode ? "true" : "false") << ",\n";
    // The first entry names std::pair to give the list its element type, which the bare braces
    // after it cannot do.
    for (const auto& [name, value] : {std::pair{"inWeight", m.inWeight},
                                      {"purchaseCost", m.purchaseCost},
                                      {"saleWeight", m.saleWeight},
                                      {"totalDays", m.totalDays},
                                      {"interest", m.interest},
                                      {"equity", m.equity},
                                      {"survivalAll", m.survivalAll},
                                      {"survivalLast2", m.survivalLast2}}) {
        std::cout << "  \"" << name << "\": " << Number(value) << ",\n";
    }
    std::cout << "  \"unitPrice\": " << List(m.unitPrice, 0) << ",\n  \"stages\": [\n";
    // Entry 0 of m.stage is not printed, so stage 1 becomes element 0 of the JSON array. The comma
    // test below repeats the 3 and must change with it.
    for (std::size_t s = 1; s <= 3; ++s) {
        const FeedlotStage& st = m.stage[s];
        std::cout << "    {\"days\": " << Number(st.days)
                  << ", \"survival\": " << Number(st.survival)
                  << ", \"chargedShare\": " << Number(st.chargedShare)
                  << ", \"endWeight\": " << Number(st.endWeight)
                  << ", \"dryMatterFed\": " << Number(st.dryMatterFed)
                  << ", \"otherCosts\": " << Number(st.otherCosts)
                  << ", \"processing\": " << Number(st.processing)
                  << ", \"percent\": " << List(st.percent, 0)
                  << ", \"dryMatter\": " << Number(st.dryMatter) << "}" << (s < 3 ? "," : "")
                  << "\n";
    }
    std::cout << "  ],\n  \"triangles\": [";
    for (std::size_t v = 0; v < run->request.variables.size(); ++v) {
        const TriangleCorners& t = run->request.variables[v];
        std::cout << (v > 0 ? ", " : "") << "[" << Number(t.low) << ", " << Number(t.mostLikely)
                  << ", " << Number(t.high) << "]";
    }
    std::cout << "],\n  \"correlations\": [";
    for (std::size_t c = 0; c < run->request.correlations.size(); ++c) {
        const RequestedCorrelation& r = run->request.correlations[c];
        // i and j are written as the request holds them, counted from 1, while the triangles array
        // above counts from 0: variable 1 is its element 0.
        std::cout << (c > 0 ? ", " : "") << "[" << r.i << ", " << r.j << ", " << Number(r.r) << "]";
    }
    std::cout << "]\n}\n";
    return 0;
}
