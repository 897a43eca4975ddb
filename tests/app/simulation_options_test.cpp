// The simulation options: the choice of the same random numbers for every scenario and its seed,
// reached from the main window, stored in the settings file only when the seed is one.

#include "app/simulation_options_dialog.h"
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace korva::testing {
namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using SimulationOptionsTest = MainWindowFixture;

TEST_F(SimulationOptionsTest, OpenedFromTheMainWindowShowsAndStoresTheChoice) {
    start();
    EXPECT_EQ(settings->runSeed(), std::nullopt); // off by default
    bool shown = false;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<SimulationOptionsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), "Simulation Options");
        EXPECT_EQ(dialog->sameRandomNumbersBox()->text(), "Same random numbers for every scenario");
        EXPECT_FALSE(dialog->sameRandomNumbersBox()->isChecked());
        EXPECT_FALSE(dialog->seedEdit()->isEnabled()); // no seed without the choice
        QTest::mouseClick(dialog->sameRandomNumbersBox(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, dialog->sameRandomNumbersBox()->height() / 2));
        EXPECT_TRUE(dialog->seedEdit()->isEnabled());
        dialog->seedEdit()->setFocus();
        dialog->seedEdit()->selectAll();
        QTest::keyClicks(dialog->seedEdit(), "2008");
        QTest::keyClick(dialog->seedEdit(), Qt::Key_Return);
    });
    QTest::mouseClick(form->button("BitBtnOptions"), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(settings->runSeed(), 2008u);
    EXPECT_TRUE(prompts.messages.empty());

    // Shown again, it shows what is stored; Cancel changes nothing.
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<SimulationOptionsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->sameRandomNumbersBox()->isChecked());
        EXPECT_EQ(dialog->seedEdit()->text(), "2008");
        dialog->sameRandomNumbersBox()->setChecked(false);
        dialog->reject();
    });
    form->BitBtnOptionsClick();
    EXPECT_EQ(settings->runSeed(), 2008u);
}

TEST_F(SimulationOptionsTest, ABadSeedIsRefusedWithAMessageAndNothingIsStored) {
    ASSERT_TRUE(settings->setSeedChoice({false, 11u}));
    const QByteArray before = FileBytes(settings->filePath());
    for (const char* typed : {"abc", "-1", "4294967296", "12.5", ""}) {
        SCOPED_TRACE(typed);
        prompts.messages.clear();
        SimulationOptionsDialog dialog(*settings, prompts);
        dialog.show();
        dialog.sameRandomNumbersBox()->setChecked(true);
        dialog.seedEdit()->setText(QString::fromLatin1(typed));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()); // stays open to be corrected
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].title, "Warning");
        EXPECT_EQ(prompts.messages[0].text,
                  "\"" + std::string(typed) +
                      "\" is not a valid seed. Please type a whole number from 0 to 4294967295; "
                      "nothing was stored.");
        EXPECT_EQ(FileBytes(settings->filePath()), before);
        EXPECT_EQ(settings->runSeed(), std::nullopt);
    }
    // Without the choice the seed is not used, and a bad one is not stored either.
    SimulationOptionsDialog dialog(*settings, prompts);
    prompts.messages.clear();
    dialog.seedEdit()->setText(QStringLiteral("abc"));
    dialog.accept();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(settings->seedChoice().seed, 11u);
    EXPECT_EQ(settings->runSeed(), std::nullopt);
}

TEST_F(SimulationOptionsTest, ASettingsFileThatCannotBeWrittenIsSaidAndTheDialogStaysOpen) {
    // A folder where the settings file should be: nothing can be written there.
    const QString blocked = folder.filePath("blocked.ini");
    ASSERT_TRUE(QDir().mkpath(blocked));
    KorvaSettings unwritable(blocked);
    SimulationOptionsDialog dialog(unwritable, prompts);
    dialog.show();
    dialog.sameRandomNumbersBox()->setChecked(true);
    dialog.seedEdit()->setText(QStringLiteral("5"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.rfind("The simulation options could not be stored", 0), 0u)
        << prompts.messages[0].text;
}

} // namespace
} // namespace korva::testing
