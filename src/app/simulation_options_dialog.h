#pragma once
// "Simulation Options", opened from the main window: whether every run starts from one seed
// ("Same random numbers for every scenario"), so that scenarios are compared on identical price
// draws and a run repeats exactly, and that seed. Stored in the settings file when confirmed; a
// seed that is not a whole number from 0 to 4294967295 is refused with a message and nothing is
// stored.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace korva {

class KorvaSettings;
class UserPrompts;

inline constexpr const char* kSameRandomNumbersCaption = "Same random numbers for every scenario";

class SimulationOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the stored choice; `prompts` says why a seed or a store was refused.
    SimulationOptionsDialog(KorvaSettings& settings, UserPrompts& prompts,
                            QWidget* parent = nullptr);

    QCheckBox* sameRandomNumbersBox() const { return sameBox_; }
    QLineEdit* seedEdit() const { return seedEdit_; }

    // OK: stores the choice and closes; a bad seed while the box is ticked, or a settings file
    // that cannot be written, keeps the dialog open with a message.
    void accept() override;

private:
    KorvaSettings& settings_;
    UserPrompts& prompts_;
    QCheckBox* sameBox_ = nullptr;
    QLineEdit* seedEdit_ = nullptr;
};

} // namespace korva
