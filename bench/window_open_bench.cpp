// How long each window takes to open the first time: built (the program builds a window when it
// is first wanted), shown and on the screen. The program's own windows are opened from a program
// object made anew for every measurement; the Risk Drivers and Marketing Plans windows after runs
// of the four example scenarios, their contents worked out as on opening (the affordable price
// search and the plans' evaluation included).
//
// Run under a real X server for the times a user meets (QT_QPA_PLATFORM=xcb); offscreen when no
// platform is named.

#include "app/analysis_window.h"
#include "app/desktop/settings.h"
#include "app/input_window.h"
#include "app/korva_application.h"
#include "app/marketing_plans_window.h"
#include "app/ration_window.h"
#include "app/risk_drivers_window.h"
#include "app/welcome_window.h"
#include "evaluation/run_simulation.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

using namespace korva;

// Shows `window` and waits until it is on the screen; the seconds that took, with `build`.
template <typename Build> double SecondsToOpen(Build&& build) {
    QElapsedTimer timer;
    timer.start();
    QWidget& window = build();
    window.show();
    const bool exposed = QTest::qWaitForWindowExposed(&window);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    window.hide();
    return exposed ? seconds : -1.0;
}

void Report(benchmark::State& state, double seconds) {
    if (seconds < 0.0) {
        state.SkipWithError("the window did not appear");
        return;
    }
    state.SetIterationTime(seconds);
}

void OpenProgramWindow(benchmark::State& state,
                       const std::function<QWidget&(KorvaApplication&)>& window) {
    for (auto _ : state) {
        QTemporaryDir folder;
        CollectingPrompts prompts;
        StartOptions options;
        options.settingsFile = folder.filePath(QStringLiteral("korva.ini"));
        options.dataFile = folder.filePath(QStringLiteral("korva.krv"));
        options.prompts = &prompts;
        KorvaApplication program(options);
        Report(state, SecondsToOpen([&]() -> QWidget& { return window(program); }));
    }
}

void OpenAfterRuns(benchmark::State& state,
                   const std::function<QWidget*(Workspace&, UserPrompts&)>& open) {
    for (auto _ : state) {
        SteadyClock clock;
        Workspace workspace(clock);
        CollectingPrompts prompts;
        PlainProgressDisplay bar;
        for (int scenario = 1; scenario <= 4; ++scenario) {
            workspace.scenarios().setRecNo(scenario);
            SimulationOptions options;
            options.seed = 2008;
            RunSimulation(workspace, prompts, bar, options);
        }
        std::unique_ptr<QWidget> window;
        Report(state, SecondsToOpen([&]() -> QWidget& {
                   window.reset(open(workspace, prompts));
                   return *window;
               }));
    }
}

void BM_OpenInputWindow(benchmark::State& state) {
    OpenProgramWindow(state, [](KorvaApplication& p) -> QWidget& { return p.inputWindow(); });
}
void BM_OpenRationWindow(benchmark::State& state) {
    OpenProgramWindow(state, [](KorvaApplication& p) -> QWidget& { return p.rationWindow(); });
}
void BM_OpenAnalysisWindow(benchmark::State& state) {
    OpenProgramWindow(state, [](KorvaApplication& p) -> QWidget& { return p.analysisWindow(); });
}
void BM_OpenWelcomeWindow(benchmark::State& state) {
    OpenProgramWindow(state, [](KorvaApplication& p) -> QWidget& { return p.welcomeWindow(); });
}
void BM_OpenRiskDriversWindow(benchmark::State& state) {
    OpenAfterRuns(state, [](Workspace& workspace, UserPrompts& prompts) {
        auto* window = new RiskDriversWindow(workspace, prompts);
        window->Reload();
        return static_cast<QWidget*>(window);
    });
}
void BM_OpenMarketingPlansWindow(benchmark::State& state) {
    OpenAfterRuns(state, [](Workspace& workspace, UserPrompts& prompts) {
        auto* window = new MarketingPlansWindow(workspace, prompts);
        window->Reload();
        return static_cast<QWidget*>(window);
    });
}

BENCHMARK(BM_OpenInputWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_OpenRationWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_OpenAnalysisWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_OpenWelcomeWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_OpenRiskDriversWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenMarketingPlansWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
