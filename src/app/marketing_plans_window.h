#pragma once
// The Marketing Plans window, opened from the scenario analysis window: for each simulated
// scenario the run without a plan and the plans of its price mode (a futures hedge and a put
// option floor, or a forward contract and a price insurance floor), each with its parameters in
// edits and its figures evaluated on exactly the draws of the scenario's run, and a chart of the
// ROE distributions of all of them. It prints through the report launcher and exports its table
// as CSV.
//
// The window shows what the evaluation gives and keeps nothing of its own but the figures last
// shown: a parameter typed here is kept in the workspace's plans (and so with the data file).

#include "app/plan_line_evaluations.h"
#include "evaluation/marketing_plans.h"
#include "evaluation/plans_view.h"
#include "korva_version.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QScrollArea;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace korva {

class ChartPicture;
class UserPrompts;
class Workspace;

inline constexpr const char* kMarketingPlansCaption =
    "    " KORVA_VERSION_CAPTION "          - Marketing Plans";

// The three parameters of a plan, in the order of their edits.
enum class PlanParameter { Share, Price, Cost };

class MarketingPlansWindow : public QDialog {
    Q_OBJECT
public:
    MarketingPlansWindow(Workspace& workspace, UserPrompts& prompts, QWidget* parent = nullptr);
    ~MarketingPlansWindow() override;

    // Evaluates the plans of every simulated scenario anew, with the analysis window's questions.
    // False, with a message, when no scenario has been simulated.
    bool Reload();
    void ExportCsvClick();

    const std::vector<ScenarioPlans>& plans() const { return plans_; }
    // Whether a changed plan's figures are still being worked out (its line is marked busy).
    bool evaluating() const { return !evaluations_.idle(); }
    bool lineBusy(int scenario, PlanKind kind) const {
        return evaluations_.pending(scenario, kind);
    }
    // A button by object name: "BitBtnClose", "BitBtnPrint", "BitBtnExport".
    QPushButton* button(const QString& objectName) const;
    // The edit of a plan's parameter in scenario `scenario`'s panel; null when not shown (the
    // unhedged run has none, a forward contract has no cost).
    QLineEdit* parameterEdit(int scenario, PlanKind kind, PlanParameter parameter) const;
    // The figure `figure` (0 .. 5, as PlanFigureTexts) of line `line` (0: the unhedged run).
    QLabel* figureLabel(int scenario, int line, int figure) const;
    QGroupBox* scenarioGroup(int scenario) const;
    ChartPicture* chartPicture(int scenario) const;

    // Asks where to export; an empty name cancels. Unset, nothing is exported.
    std::function<QString()> chooseExportFile;

signals:
    // The print button: the marketing plans report of plans() is wanted.
    void printRequested();

private:
    struct LineWidgets {
        PlanKind kind = PlanKind::None;
        QLabel* name = nullptr; // read aloud as the whole line
        std::array<QLineEdit*, 3> edits{};
        std::array<QLabel*, kPlanFigureCount> figures{};
    };
    struct ScenarioPanel {
        int scenario = 0;
        QGroupBox* group = nullptr;
        std::vector<LineWidgets> lines;
        ChartPicture* chart = nullptr;
    };

    QWidget* buildLeftPanel();
    QWidget* buildScenarioPanel(std::size_t index);
    void rebuildPanels();
    void showFigures(std::size_t index);
    void showParameters(std::size_t index);
    // Takes what was typed into a parameter edit: a changed, valid number becomes the plan's and
    // its line is evaluated again, in the background, marked busy until its figures arrive;
    // anything else is refused with a message and put back.
    void commitEdit(int scenario, PlanKind kind, PlanParameter parameter);
    // The newest figures of a changed plan's line arrived (nothing: memory ran out).
    void lineEvaluated(const PlanLineTask& task, const std::optional<PlanOutcome>& outcome);
    // Greys the line's figures while they are being worked out, and says so to a screen reader.
    void showBusy(std::size_t index, PlanKind kind, bool busy);
    // Tells a screen reader the new figures of the scenario's line of that kind.
    void announceLine(std::size_t index, PlanKind kind);
    const ScenarioPanel* panel(int scenario) const;

    Workspace& workspace_;
    UserPrompts& prompts_;
    std::vector<ScenarioPlans> plans_;
    PlanQuestions questions_;
    bool committing_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* panelsHost_ = nullptr;
    QVBoxLayout* panelsLayout_ = nullptr;
    std::vector<ScenarioPanel> panels_;
    // Last: ended first, so no line's figures arrive at a window half taken down.
    PlanLineEvaluations evaluations_;
};

} // namespace korva
