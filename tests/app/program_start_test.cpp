// Program start: the owner object creates the windows, starts with six empty scenarios, shows
// the welcome window as the settings say, and ends when the main window closes.

#include "app/analysis_window.h"
#include "app/controls/bound_line_edit.h"
#include "app/desktop/locale_format.h"
#include "app/desktop/program_icon.h"
#include "app/desktop/program_paths.h"
#include "app/input_window.h"
#include "app/korva_application.h"
#include "app/ration_window.h"
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "main_window_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace korva::testing {
namespace {

using ProgramStartTest = ProgramFixture;

TEST_F(ProgramStartTest, StartsWithSixEmptyScenariosAndEndsWhenTheMainWindowCloses) {
    KorvaSettings(folder.filePath("korva.ini")).setNotShowWelcomeForm(true);
    KorvaApplication program(options());
    // Before the first showing the table still holds its initial content.
    EXPECT_EQ(program.workspace().scenarios().fieldAt(1, scenario::Description).asString(),
              "Scenario 1");

    prompts.answer = Answer::No;
    bool wasVisible = false;
    bool emptyAtStart = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(SpinUntil([&] {
            return program.workspace().scenarios().fieldAt(1, scenario::Description).isNull();
        }));
        wasVisible = program.mainWindow().isVisible();
        emptyAtStart = program.mainWindow().cellText(1, 2).isEmpty() &&
                       program.mainWindow().cellText(0, 7) == "6";
        EXPECT_FALSE(program.welcomeWindow().isVisible());
        // The analysis window got the descriptions as they stood before the scenarios were
        // cleared.
        EXPECT_EQ(program.analysisWindow().descriptionBox(1)->toPlainText(), "Scenario 1");
        RecordSet& scenarios = program.workspace().scenarios();
        scenarios.setRecNo(2);
        scenarios.field(scenario::Description).setString("Edited");
        scenarios.post();
        program.mainWindow().close(); // answers No to the save question
    });
    EXPECT_EQ(program.run(), 0); // returns once the main window has closed
    EXPECT_TRUE(wasVisible);
    EXPECT_TRUE(emptyAtStart);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Confirm");
}

TEST_F(ProgramStartTest, ShowsTheWelcomeWindowFirstWithoutASetting) {
    KorvaApplication program(options());
    bool welcomeFirst = false;
    bool othersBuilt = true;
    EXPECT_FALSE(program.welcomeWindowBuilt());
    OnNextModal([&](QWidget* modal) {
        welcomeFirst = modal == &program.welcomeWindow() && program.mainWindow().isVisible();
        // Nothing but the two windows on the screen has been built yet.
        othersBuilt = program.inputWindowBuilt() || program.rationWindowBuilt() ||
                      program.analysisWindowBuilt();
        program.welcomeWindow().accept();
    });
    program.start();
    ASSERT_TRUE(SpinUntil([&] {
        return program.workspace().scenarios().fieldAt(1, scenario::Description).isNull();
    }));
    EXPECT_TRUE(welcomeFirst);
    EXPECT_FALSE(othersBuilt);
    EXPECT_FALSE(program.inputWindowBuilt() || program.rationWindowBuilt() ||
                 program.analysisWindowBuilt());
    EXPECT_FALSE(program.settings().notShowWelcomeForm());
    EXPECT_TRUE(QFile::exists(folder.filePath("korva.ini")));
    EXPECT_EQ(program.mainWindow().riskData().FileName, folder.filePath("korva.krv").toStdString());
    program.mainWindow().hide();
}

TEST_F(ProgramStartTest, AScenarioClickOpensTheRealRationAndInputWindows) {
    KorvaSettings(folder.filePath("korva.ini")).setNotShowWelcomeForm(true);
    KorvaApplication program(options());
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheClearedScenarios(program));

    // Scenario 1 has no purchase date: the ration table window comes first, then the input
    // window; both are closed with their "&Close" buttons.
    std::vector<QWidget*> shown;
    OnNextModal([&](QWidget* first) {
        shown.push_back(first);
        OnNextModal(
            [&](QWidget* second) {
                shown.push_back(second);
                program.inputWindow().closeButton()->click();
            },
            first);
        program.rationWindow().closeButton()->click();
    });
    program.mainWindow().StringGrid1Click(3, 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], &program.rationWindow());
    EXPECT_EQ(shown[1], &program.inputWindow());
    EXPECT_EQ(program.workspace().scenarios().recNo(), 1);
    program.mainWindow().hide();
}

TEST_F(ProgramStartTest, ScenarioAnalysisIsModalAlsoWhenARunLeftTheWindowOpen) {
    KorvaSettings(folder.filePath("korva.ini")).setNotShowWelcomeForm(true);
    KorvaApplication program(options());
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheClearedScenarios(program));
    program.analysisWindow().ShowAfterRun(); // as a completed run leaves it: shown, not modal
    ASSERT_TRUE(program.analysisWindow().isVisible());
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);

    QWidget* modal = nullptr;
    OnNextModal([&](QWidget* shown) {
        modal = shown;
        program.analysisWindow().reject();
    });
    // Ends the call should the window never become modal, so the test fails instead of hanging.
    QTimer::singleShot(6000, &program.analysisWindow(), [&] { program.analysisWindow().reject(); });
    program.mainWindow().findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(modal, &program.analysisWindow());
    program.mainWindow().hide();
}

// Run Simulation in the input window closes it and brings the analysis window to the front,
// active, over the main window the input window was opened from.
TEST_F(ProgramStartTest, AfterRunSimulationTheAnalysisWindowIsInFront) {
    KorvaSettings(folder.filePath("korva.ini")).setNotShowWelcomeForm(true);
    KorvaApplication program(options());
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheClearedScenarios(program));
    program.workspace().scenarios() =
        CreateScenarioTable(program.workspace().scenarios().formatSettings());
    OnNextModal([&](QWidget*) { program.inputWindow().runButton()->click(); });
    program.mainWindow().StringGrid1Click(3, 2);
    ASSERT_TRUE(SpinUntil([&] { return program.analysisWindow().isVisible(); }));
    EXPECT_TRUE(SpinUntil([&] {
        return QApplication::activeWindow() == &program.analysisWindow();
    })) << "the active window is "
        << (QApplication::activeWindow() != nullptr
                ? QApplication::activeWindow()->windowTitle().toStdString()
                : std::string("none"));
    program.analysisWindow().hide();
    program.mainWindow().hide();
}

// "korva FILE.krv": the file is opened once the start is over, so the welcome window and the
// clearing of the scenarios at the first activation come before it and do not undo it.
// The seed of the simulation options reaches every run, from the input window and from Run All,
// and the analysis window names it.
TEST_F(ProgramStartTest, EveryRunStartsFromTheSeedOfTheSimulationOptions) {
    ASSERT_TRUE(KorvaSettings(folder.filePath("korva.ini")).setSeedChoice({true, 123456u}));
    KorvaApplication program(options()); // not shown: the example scenarios stay
    program.workspace().scenarios().setRecNo(1);
    program.inputWindow().show();
    program.inputWindow().close(); // runs scenario 1 and shows the analysis window
    ASSERT_TRUE(SpinUntil([&] { return program.analysisWindow().isVisible(); }));
    EXPECT_EQ(program.analysisWindow().seedHint(1), "Scenario 1: seed of the last run 123456");
    const Profile first = program.workspace().results().slot(1).profileB;
    program.analysisWindow().hide();

    program.mainWindow().BitBtnRunAllClick();
    EXPECT_TRUE(program.analysisWindow().isVisible());
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(program.workspace().results().slot(n).seed, 123456u) << n;
        EXPECT_EQ(program.analysisWindow().seedHint(n),
                  QStringLiteral("Scenario %1: seed of the last run 123456").arg(n));
    }
    EXPECT_EQ(program.workspace().results().slot(1).profileB, first); // repeated exactly
    program.analysisWindow().hide();
}

TEST_F(ProgramStartTest, OpensTheFileNamedOnTheCommandLineAfterTheStart) {
    const QString herd = folder.filePath("herd.krv");
    {
        RecordSet rations = CreateRationTable(), scenarios = CreateScenarioTable();
        scenarios.setRecNo(1);
        scenarios.field(scenario::Description).setString("Herd A");
        PlanBook plans;
        CollectingPrompts quiet;
        TRiskData file(rations, scenarios, plans, quiet, nullptr, herd.toStdString());
        ASSERT_TRUE(file.Save().ok());
    }
    QFile notData(folder.filePath("notes.krv"));
    ASSERT_TRUE(notData.open(QIODevice::WriteOnly));
    notData.write("these are notes, not scenarios");
    notData.close();

    struct Case {
        QString argument;
        bool welcome;         // the welcome window comes up first
        const char* caption;  // empty: the file's caption
        const char* message;  // empty: none
        const char* scenario; // scenario 1's description in the grid afterwards
    } cases[] = {
        {herd, true, "", "", "Herd A"},
        {folder.filePath("herd"), false, "", "", "Herd A"}, // the extension added as Open does
        {folder.filePath("notes.krv"), false, kMainCaption, "Error: Invalid Data File", ""},
        {folder.filePath("missing.krv"), false, kMainCaption,
         "Warning: The file {folder}/missing.krv does not exist.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        QFile::remove(folder.filePath("korva.ini"));
        KorvaSettings(folder.filePath("korva.ini")).setNotShowWelcomeForm(!c.welcome);
        prompts.messages.clear();
        StartOptions o = options();
        o.openFile = c.argument;
        KorvaApplication program(o);
        bool welcomeShown = false;
        if (c.welcome) {
            OnNextModal([&](QWidget* modal) {
                welcomeShown = modal == &program.welcomeWindow();
                program.welcomeWindow().accept();
            });
        }
        program.start();
        const std::string expectedCaption =
            *c.caption != '\0' ? c.caption : ScenarioFileCaption(herd.toStdString());
        ASSERT_TRUE(SpinUntil([&] {
            return program.mainWindow().windowTitle().toStdString() == expectedCaption &&
                   (*c.message == '\0' || !prompts.messages.empty());
        })) << program.mainWindow().windowTitle().toStdString();
        QTest::qWait(50); // nothing else arrives afterwards to undo it
        EXPECT_EQ(welcomeShown, c.welcome);
        EXPECT_EQ(program.mainWindow().windowTitle().toStdString(), expectedCaption);
        EXPECT_EQ(program.mainWindow().cellText(1, 2).toStdString(), c.scenario);
        std::string shown;
        for (const CollectingPrompts::Message& m : prompts.messages)
            shown += m.title + ": " + m.text;
        std::string expectedMessage = c.message;
        if (const auto at = expectedMessage.find("{folder}"); at != std::string::npos)
            expectedMessage.replace(at, 8, QDir::toNativeSeparators(folder.path()).toStdString());
        EXPECT_EQ(shown, expectedMessage);
        program.mainWindow().hide();
    }
}

TEST_F(ProgramStartTest, TheWindowsCarryKorvasOwnIcon) {
    KorvaSettings(folder.filePath("korva.ini")).setNotShowWelcomeForm(true);
    KorvaApplication program(options());
    // The icon is drawn once the main window is on its way to the screen.
    program.start();
    ASSERT_TRUE(SpinUntil([&] { return !program.mainWindow().windowIcon().isNull(); }));
    for (QWidget* window : std::initializer_list<QWidget*>{
             &program.mainWindow(), &program.inputWindow(), &program.analysisWindow()}) {
        const QImage icon = window->windowIcon().pixmap(64, 64).toImage();
        ASSERT_EQ(icon.size(), QSize(64, 64));
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);                     // the tile's round corner
        EXPECT_EQ(icon.pixelColor(6, 32).rgb(), kProgramIconTile.rgb()); // the tile
        EXPECT_EQ(icon.pixelColor(32, 49).rgb(), QColor(Qt::white).rgb()); // the time axis
    }
    program.mainWindow().hide();
}

// Enter on a focused push button presses it in the main, ration table and analysis windows, as
// Space does; Enter in an edit still moves on as Tab.
TEST_F(ProgramStartTest, EnterPressesTheFocusedButtonInEveryWindow) {
    KorvaSettings(folder.filePath("korva.ini")).setNotShowWelcomeForm(true);
    KorvaApplication program(options());
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheClearedScenarios(program));
    auto userGuideButton = [](QWidget* window) -> QPushButton* {
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->text() == "User Guide" && button->isVisible())
                return button;
        }
        return nullptr;
    };
    QWidget* windows[] = {&program.mainWindow(), &program.rationWindow(),
                          &program.analysisWindow()};
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->metaObject()->className());
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QPushButton* button = userGuideButton(window);
        ASSERT_NE(button, nullptr);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            prompts.messages.clear();
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), key);
            ASSERT_EQ(prompts.messages.size(), 1u); // no UserGuide.pdf beside the test program
            EXPECT_EQ(prompts.messages[0].title, "Warning!");
            EXPECT_TRUE(window->isVisible());
        }
        if (window != &program.mainWindow())
            window->hide();
    }

    // Enter in an edit of the ration table window moves on and presses nothing.
    TRationForm& rations = program.rationWindow();
    rations.show();
    QApplication::setActiveWindow(&rations);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rations));
    prompts.messages.clear();
    rations.edit("Price2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rations.edit("Price2"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), rations.edit("Price3"));
    EXPECT_TRUE(rations.isVisible());
    EXPECT_TRUE(prompts.messages.empty());
    rations.hide();
    program.mainWindow().hide();
}

// Started without being told where its files are, as an installed program is: the settings go
// under the user's home, and nothing is written beside the program (run as root in CI, so the
// program's folder is writable).
TEST(InstalledProgramTest, WritesItsSettingsUnderHomeAndNothingBesideItself) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(false);

    const QDir programFolder(QCoreApplication::applicationDirPath());
    const auto entries = [&] {
        return programFolder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();
    {
        CollectingPrompts prompts;
        ScriptedDialogs dialogs;
        StartOptions o;
        o.prompts = &prompts;
        o.dialogs = &dialogs;
        KorvaApplication program(o);
        OnNextModal([&](QWidget*) { program.welcomeWindow().accept(); });
        program.start();
        EXPECT_TRUE(SpinUntil([&] {
            return program.workspace().scenarios().fieldAt(1, scenario::Description).isNull();
        }));
        const QString settingsFile = QDir(home.path()).filePath(".config/korva/korva.ini");
        EXPECT_EQ(program.settings().filePath(), settingsFile);
        QFile written(settingsFile);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), "[Section1]\nNotShowWelcomeForm=0\n");
        // No documents folder: the data file is proposed in the home folder.
        EXPECT_EQ(program.mainWindow().riskData().FileName,
                  QDir(home.path()).filePath("korva.krv").toStdString());
        EXPECT_TRUE(prompts.messages.empty());
        program.mainWindow().hide();
    }
    EXPECT_EQ(entries(), before);

    QStandardPaths::setTestModeEnabled(true);
    qputenv("HOME", oldHome);
    if (hadConfigHome)
        qputenv("XDG_CONFIG_HOME", oldConfigHome);
}

TEST(ProgramPathsTest, SettingsBesideTheProgramOnlyForAPortableCopy) {
    QTemporaryDir folder;
    const QString beside = folder.filePath("bin/korva.ini");
    const QString config = folder.filePath("config");
    EXPECT_EQ(ChooseSettingsFile(beside, config), folder.filePath("config/korva/korva.ini"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("bin"));
    EXPECT_EQ(ChooseSettingsFile(beside, config), folder.filePath("config/korva/korva.ini"));
    QFile portable(beside);
    ASSERT_TRUE(portable.open(QIODevice::WriteOnly));
    portable.close();
    EXPECT_EQ(ChooseSettingsFile(beside, config), beside);
}

TEST(ProgramPathsTest, DataFilesAreProposedOnlyInTheUsersFolders) {
    QTemporaryDir folder;
    const QDir root(folder.path());
    for (const char* sub : {"bin", "share/korva/examples", "mine"})
        ASSERT_TRUE(root.mkpath(sub));
    const QString program = root.filePath("bin");
    struct Case {
        QString folder;
        bool usable;
    } cases[] = {
        {root.filePath("mine"), true},
        {root.filePath("bin"), false},                  // the program's own folder
        {root.filePath("bin/../bin"), false},           // the same, named otherwise
        {root.filePath("share/korva/examples"), false}, // shipped with the program
        {root.filePath("missing"), false},
        {"/", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableDataFolder(c.folder, program), c.usable) << c.folder.toStdString();
    EXPECT_EQ(
        FirstUsableDataFolder({root.filePath("share/korva/examples"), "/", root.filePath("mine")},
                              program, "/home"),
        root.filePath("mine"));
    EXPECT_EQ(FirstUsableDataFolder({"/", program}, program, "/home"), "/home");
}

TEST(ProgramPathsTest, ChosenNamesGetTheDataFileExtension) {
    struct Case {
        const char* chosen;
        const char* stored;
    } cases[] = {
        {"/d/herd.txt", "/d/herd.krv"},           {"/d/herd", "/d/herd.krv"},
        {"/d/herd.krv", "/d/herd.krv"},           {"/d/v1.2/herd", "/d/v1.2/herd.krv"},
        {"/d/herd.2007.dat", "/d/herd.2007.krv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDataFileExtension(c.chosen), c.stored);
}

TEST(LocaleFormatTest, NumbersAndDatesFromTheLocale) {
    struct Case {
        QLocale locale;
        char decimal;
        char thousands;
        const char* date;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), '.', ',', "M/d/yyyy"},
        {QLocale(QLocale::German, QLocale::Germany), ',', '.', "dd.MM.yyyy"},
        {QLocale(QLocale::English, QLocale::Canada), '.', ',', "yyyy-MM-dd"},
    };
    for (const Case& c : cases) {
        const FormatSettings format = FormatSettingsFromLocale(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(format.decimalSeparator, c.decimal);
        EXPECT_EQ(format.thousandSeparator, c.thousands);
        EXPECT_EQ(format.shortDate.pattern(), c.date);
        EXPECT_EQ(format.shortDate.format(732453).find("2006") != std::string::npos, true);
    }
}

} // namespace
} // namespace korva::testing
