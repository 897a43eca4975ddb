/*
 * Edits a copy of the stored seed choice: the constructor fills a tick box and an edit from the
 * settings, and nothing is written before OK reaches accept(). There the stored choice is read
 * again, overlaid with what the controls hold, and saved in one call. A bad seed or a refused
 * store shows a message and returns before QDialog::accept(), which is what keeps the window open.
 * Cancel goes to reject() and changes no setting.
 */
#include "app/simulation_options_dialog.h"

#include "app/desktop/settings.h"
#include "app/parts/accessible_names.h"
#include "ports/user_prompts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korva {

// Only references to `settings` and `prompts` are kept, so both must outlive the dialog.
SimulationOptionsDialog::SimulationOptionsDialog(KorvaSettings& settings, UserPrompts& prompts,
                                                 QWidget* parent)
    : QDialog(parent), settings_(settings), prompts_(prompts) {
    setObjectName(QStringLiteral("SimulationOptions"));
    setWindowTitle(QStringLiteral("Simulation Options"));
    const SeedChoice stored = settings_.seedChoice();

    sameBox_ = new QCheckBox(QString::fromLatin1(kSameRandomNumbersCaption), this);
    sameBox_->setObjectName(QStringLiteral("CheckSameRandomNumbers"));
    sameBox_->setChecked(stored.sameRandomNumbers);
    seedEdit_ = new QLineEdit(QString::number(stored.seed), this);
    seedEdit_->setObjectName(QStringLiteral("EditSeed"));
    seedEdit_->setToolTip(QStringLiteral("A whole number from 0 to 4294967295"));
    // toggled() reports later changes only, so the starting state is set by hand; without it the
    // edit would be open for typing beside an unticked box.
    seedEdit_->setEnabled(stored.sameRandomNumbers);
    connect(sameBox_, &QCheckBox::toggled, seedEdit_, &QWidget::setEnabled);

    auto* note = new QLabel(
        QStringLiteral("When ticked, every run starts from this seed: the scenarios are compared "
                       "on the same price draws, and running a scenario again gives the same "
                       "results. Otherwise the clock seeds each run."),
        this);
    note->setWordWrap(true);

    auto* seedRow = new QFormLayout;
    seedRow->addRow(QStringLiteral("&Seed:"), seedEdit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SimulationOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sameBox_);
    layout->addLayout(seedRow);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    NameControlsFromCaptions(this);
}

void SimulationOptionsDialog::accept() {
    // Starting from the stored choice gives an unusable seed something to fall back on: with 42
    // stored, the box unticked and "abc" in the edit, 42 is kept.
    SeedChoice choice = settings_.seedChoice();
    choice.sameRandomNumbers = sameBox_->isChecked();
    const std::optional<std::uint32_t> seed = ParseSeed(seedEdit_->text());
    // A valid seed is taken even when the box is unticked, so it is there when the box is ticked
    // again.
    if (seed) {
        choice.seed = *seed;
    } else if (choice.sameRandomNumbers) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "\"" + string.
        std::string message = "\"";
        message += seedEdit_->text().toStdString();
        message += "\" is not a valid seed. Please type a whole number from 0 to 4294967295; "
                   "nothing was stored.";
        prompts_.showMessage("Warning", message);
        // The refused text is selected so that the next key typed replaces it.
        seedEdit_->setFocus();
        seedEdit_->selectAll();
        return;
    }
    // Unticked, a seed that is not one is not needed: the stored seed stays for next time.
    if (!settings_.setSeedChoice(choice)) {
        const QString why = settings_.lastError().isEmpty()
                                ? QStringLiteral("The file could not be read as settings and is "
                                                 "left as it is.")
                                : settings_.lastError();
        prompts_.showMessage("Warning",
                             "The simulation options could not be stored in the settings file \"" +
                                 QDir::toNativeSeparators(settings_.filePath()).toStdString() +
                                 "\". " + why.toStdString());
        return;
    }
    // The base class's version closes the dialog with the result Accepted.
    QDialog::accept();
}

} // namespace korva
