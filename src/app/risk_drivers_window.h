#pragma once
// The Risk Drivers window, opened from the scenario analysis window: for each simulated scenario
// the prices that drive its return on equity (a table of the mean ROE with each price in the
// lowest and the highest tenth of its range, and the same as a tornado chart), the seed of its
// run, and the highest purchase price it can afford at the chance of a loss the user types, next
// to today's purchase price. It prints through the report launcher and exports its table as CSV.
//
// The window only shows what the workspace's runs and the affordable-price search give; it keeps
// the last answers so that the report and the CSV file show what the window shows.

#include "evaluation/drivers_view.h"
#include "korva_version.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace korva {

class ChartPicture;
class UserPrompts;
class Workspace;

inline constexpr const char* kRiskDriversCaption =
    "    " KORVA_VERSION_CAPTION "          - Risk Drivers";

class RiskDriversWindow : public QDialog {
    Q_OBJECT
public:
    RiskDriversWindow(Workspace& workspace, UserPrompts& prompts, QWidget* parent = nullptr);

    // Reads the drivers of every simulated scenario anew and searches their affordable prices at
    // the chance in effect. False, with a message, when no scenario has been simulated.
    bool Reload();
    // "Find Prices" (and Enter in the chance box): takes the typed chance and searches again. A
    // chance that is not a number from 0 to 100 is refused with a message and changes nothing.
    void FindPricesClick();
    void ExportCsvClick();

    const std::vector<ScenarioDriversView>& views() const { return views_; }
    double chance() const { return chance_; }
    QLineEdit* chanceEdit() const { return chanceEdit_; }
    // A button by object name: "BitBtnClose", "BitBtnFind", "BitBtnPrint", "BitBtnExport".
    QPushButton* button(const QString& objectName) const;
    // The parts shown for scenario `scenario` (1 .. 6); null when it is not shown.
    QTableWidget* priceTable(int scenario) const;
    QLabel* purchaseLabel(int scenario) const;
    ChartPicture* chartPicture(int scenario) const;

    // Asks where to export; an empty name cancels. The program sets it to its save dialog (see
    // ExportFiles); unset, nothing is exported.
    std::function<QString()> chooseExportFile;

signals:
    // The print button: the risk drivers report of views() is wanted.
    void printRequested();

private:
    struct ScenarioPanel {
        int scenario = 0;
        QWidget* group = nullptr;
        QTableWidget* table = nullptr;
        QLabel* purchase = nullptr;
        QLabel* note = nullptr;
        ChartPicture* chart = nullptr;
    };

    QWidget* buildLeftPanel();
    QWidget* buildScenarioPanel(std::size_t index);
    void rebuildPanels();
    void searchAffordablePrices();
    void showPurchasePrices();
    const ScenarioPanel* panel(int scenario) const;

    Workspace& workspace_;
    UserPrompts& prompts_;
    std::vector<ScenarioDriversView> views_;
    double chance_ = 10.0;

    QLineEdit* chanceEdit_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* panelsHost_ = nullptr;
    QVBoxLayout* panelsLayout_ = nullptr;
    std::vector<ScenarioPanel> panels_;
};

} // namespace korva
