#include "app/run_all.h"

#include "app/parts/spoken_events.h"
#include "evaluation/run_side_by_side.h"
#include "evaluation/workspace.h"
#include "ports/user_prompts.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace korva {

namespace {

// Short runs finish before the dialog would be read; it shows only when they take longer.
constexpr int kProgressDelayMs = 400;
// How often the bar follows the runs and the end of the runs is noticed: about once a frame.
constexpr int kWatchIntervalMs = 10;

// While the runs hold the scenarios no click or key may act on a window. Rather than let them
// vanish (a window blocked by a modal dialog drops them without a word), they are taken here and
// the progress dialog says why nothing happened. A window's close passes: the main window
// remembers it and closes once the runs are done; the progress dialog itself cannot be closed.
class HoldInputDuringRuns : public QObject {
public:
    HoldInputDuringRuns(QProgressDialog& progress, QString refusal)
        : progress_(progress), refusal_(std::move(refusal)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HoldInputDuringRuns() override { QCoreApplication::instance()->removeEventFilter(this); }
    HoldInputDuringRuns(const HoldInputDuringRuns&) = delete;
    HoldInputDuringRuns& operator=(const HoldInputDuringRuns&) = delete;

    // Both the window and then its widget see a press: the first one stops it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
            tell();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            return true;
        case QEvent::Close:
            if (watched == &progress_) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    void tell() {
        if (progress_.labelText() != refusal_) {
            progress_.setLabelText(refusal_);
        }
        if (!progress_.isVisible()) {
            progress_.show();
        }
        QApplication::beep();
    }

    QProgressDialog& progress_;
    QString refusal_;
};

// The engines on a worker thread; this thread paints meanwhile but takes no input.
void SimulateOffThisThread(SideBySideRuns& runs, QWidget* parent) {
    const int total = std::max(1, runs.accepted());
    QProgressDialog progress(parent);
    progress.setWindowTitle(QStringLiteral("Run All"));
    progress.setLabelText(
        QStringLiteral("Simulating %1 scenarios side by side ...").arg(runs.accepted()));
    // The bar is moved directly: the dialog's own setValue would let the user's input through
    // while the runs hold the scenarios.
    auto* bar = new QProgressBar(&progress);
    bar->setRange(0, total);
    bar->setValue(0);
    progress.setBar(bar);
    progress.setRange(0, total);
    progress.setCancelButton(nullptr); // a run cannot be stopped halfway
    // Not modal: a modal dialog makes the other windows drop what the user does without a word;
    // the filter below holds it and says so instead.
    progress.setWindowModality(Qt::NonModal);
    progress.setMinimumDuration(kProgressDelayMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0); // starts the dialog's clock: it shows once the runs take longer
    // A screen reader hears the runs start and each count of finished runs where the user is.
    AnnounceAtFocus(progress.labelText());
    int announced = 0;

    // The worker only counts; this thread looks at the counts about once a frame and moves the
    // bar. No toolkit object is touched from the worker, and its counts reach this thread
    // through atomics rather than the toolkit's event queue.
    std::atomic<int> runsDone{0};
    std::atomic<bool> allDone{false};
    auto work = [&] {
        try {
            runs.simulate([&runsDone](int done, int) {
                // Runs end on several threads; the count only grows.
                int seen = runsDone.load(std::memory_order_relaxed);
                while (done > seen && !runsDone.compare_exchange_weak(seen, done)) {
                }
            });
        } catch (...) {
            // Every run catches its own failure; nothing else may keep the loop waiting.
        }
        allDone.store(true, std::memory_order_release);
    };
    QEventLoop waiting;
    QTimer watch;
    watch.setInterval(kWatchIntervalMs);
    QObject::connect(&watch, &QTimer::timeout, &waiting, [&] {
        const int done = runsDone.load(std::memory_order_acquire);
        bar->setValue(done);
        if (done != announced) {
            announced = done;
            AnnounceAtFocus(QStringLiteral("%1 of %2 scenarios simulated").arg(done).arg(total));
        }
        if (allDone.load(std::memory_order_acquire)) {
            waiting.quit();
        }
    });
    watch.start();
    std::thread worker;
    try {
        worker = std::thread(work);
    } catch (const std::system_error&) {
        work(); // no thread to be had: the runs hold this one instead
    }
    {
        const HoldInputDuringRuns hold(
            progress, QStringLiteral("Simulating %1 scenarios side by side ...\n\nRun All is "
                                     "still running: please wait until it is done. Clicks and "
                                     "keys are not taken meanwhile.")
                          .arg(runs.accepted()));
        waiting.exec();
    }
    if (worker.joinable()) {
        worker.join();
    }
}

} // namespace

bool RunAllOutcome::anyRan() const {
    return std::find(ran.begin(), ran.end(), true) != ran.end();
}

std::string RunAllReport(const std::vector<int>& scenarios,
                         const std::vector<std::vector<std::string>>& messages,
                         const std::vector<bool>& ran) {
    std::string report;
    for (std::size_t i = 0; i < scenarios.size() && i < messages.size(); ++i) {
        std::vector<std::string> once;
        for (const std::string& text : messages[i]) {
            if (std::find(once.begin(), once.end(), text) == once.end()) {
                once.push_back(text);
            }
        }
        const std::string name = "Scenario " + std::to_string(scenarios[i]);
        const bool refused = i >= ran.size() || !ran[i];
        for (std::size_t m = 0; m < once.size(); ++m) {
            // A refused scenario's last message says why it did not run.
            const bool why = refused && m + 1 == once.size();
            report += (report.empty() ? "" : "\n") + name + (why ? " was not simulated: " : ": ") +
                      once[m];
        }
        if (refused && once.empty()) {
            report += (report.empty() ? "" : "\n") + name + " was not simulated.";
        }
    }
    return report;
}

RunAllOutcome RunAllScenarios(Workspace& workspace, UserPrompts& prompts, QWidget* parent,
                              const SimulationOptions& options) {
    RunAllOutcome outcome;
    // What is being typed counts, as for a single run.
    workspace.rations().post();
    workspace.scenarios().post();
    outcome.scenarios = ScenariosWithPurchaseDate(workspace.scenarios());
    if (outcome.scenarios.empty()) {
        prompts.showMessage("Warning", "No scenario has a purchase date (Date In) yet, so there is "
                                       "nothing to run. Enter a scenario first.");
        return outcome;
    }

    std::vector<CollectingPrompts> collected(outcome.scenarios.size());
    std::vector<ScenarioToRun> toRun;
    for (std::size_t i = 0; i < outcome.scenarios.size(); ++i) {
        toRun.push_back({outcome.scenarios[i], &collected[i]});
    }
    {
        KeepCurrentRecord keep(workspace.scenarios());
        const BusyCursor busy(prompts); // while the runs hold the windows
        SideBySideRuns runs(workspace, toRun, options);
        SimulateOffThisThread(runs, parent);
        PlainProgressDisplay unused; // the run counter and time belong to the input window
        outcome.ran = runs.apply(unused);
    }

    std::vector<std::vector<std::string>> messages;
    for (const CollectingPrompts& scenarioPrompts : collected) {
        std::vector<std::string> texts;
        for (const CollectingPrompts::Message& message : scenarioPrompts.messages) {
            texts.push_back(message.text);
        }
        messages.push_back(std::move(texts));
    }
    outcome.report = RunAllReport(outcome.scenarios, messages, outcome.ran);
    if (!outcome.report.empty()) {
        prompts.showMessage("Warning", outcome.report);
    }
    return outcome;
}

} // namespace korva
