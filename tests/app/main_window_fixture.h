#pragma once
// A main window on its own: a workspace, prompts that record instead of asking, file dialogs
// that answer from the test, a settings file in a temporary folder, and the other windows
// replaced by a log of what was opened.

#include "app/desktop/data_file_dialogs.h"
#include "app/desktop/settings.h"
#include "app/korva_application.h"
#include "app/main_window.h"
#include "app/scenario_grid.h"
#include "app/welcome_window.h"
#include "data/scenario_table.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"
#include "ports/user_prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace korva::testing {

class ScriptedDialogs : public DataFileDialogs {
public:
    QString openFileName(QWidget*, const QString& preset) override {
        presets.push_back(preset);
        ++opens;
        return openAnswer;
    }
    QString saveFileName(QWidget*, const QString& preset) override {
        presets.push_back(preset);
        return saveAnswer;
    }
    QString exportFileName(QWidget*, const QString& caption, const QString& preset,
                           const QString&) override {
        exports.push_back(caption + QStringLiteral(": ") + preset);
        return exportAnswer;
    }
    QString openAnswer;
    QString saveAnswer;
    QString exportAnswer;
    QStringList presets;
    QStringList exports; // "caption: proposed file" of every export dialog shown
    int opens = 0;       // how often the open dialog was shown
};

// Prompts that answer their questions in turn from `answers`, then always with `answer`.
class ScriptedPrompts : public CollectingPrompts {
public:
    Answer ask(const std::string& title, const std::string& text, bool withCancel) override {
        const Answer fixed = CollectingPrompts::ask(title, text, withCancel);
        if (answers.empty())
            return fixed;
        const Answer next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<Answer> answers;
};

// Runs `action` on the next modal window once it is up (a modal window blocks the test until
// something closes it). Gives up after a few seconds so a missing window fails instead of hanging.
inline void OnNextModal(std::function<void(QWidget*)> action, QWidget* notThis = nullptr) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, notThis] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal != nullptr && modal != notThis && modal->isVisible()) ||
            clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (modal != nullptr && modal != notThis)
                action(modal);
        }
    });
    timer->start(10);
}

// Runs the pending events until `done` holds (or a few seconds have passed).
inline bool SpinUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QTest::qWait(5);
    return done();
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<KorvaSettings>(folder.filePath("korva.ini"));
        form = std::make_unique<TForm1>(workspace, prompts, *settings, dialogs,
                                        folder.filePath("korva.krv"));
        MainWindowActions actions;
        actions.showRationWindow = [this] { opened.push_back("ration"); };
        actions.showInputWindow = [this] {
            opened.push_back("input " + std::to_string(workspace.scenarios().recNo()));
        };
        actions.showAnalysisWindow = [this] { opened.push_back("analysis"); };
        actions.analysisChanged = [this] { ++analysisChanges; };
        form->setActions(actions);
        welcome = std::make_unique<TWelcomeForm>(prompts);
        form->setWelcomeWindow([this] { return welcome.get(); });
    }

    // Shows the main window and waits for its first showing to be handled.
    void start(bool welcomeAtStart = false) {
        ASSERT_TRUE(settings->setNotShowWelcomeForm(!welcomeAtStart));
        form->show();
        ASSERT_TRUE(SpinUntil([this] { return !form->cellText(0, 2).isEmpty() && cleared(); }));
    }

    bool cleared() const {
        return workspace.scenarios().fieldAt(1, scenario::Description).isNull();
    }

    QPoint cellCentre(int row, int column) const {
        return form->grid()->visualRect(form->grid()->model()->index(row, column)).center();
    }

    void clickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(form->grid()->viewport(), button, Qt::NoModifier,
                          cellCentre(row, column));
    }

    SteadyClock clock;
    Workspace workspace{clock};
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<KorvaSettings> settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TWelcomeForm> welcome;
    std::vector<std::string> opened;
    int analysisChanges = 0;
};

// A whole program as the user starts it: its settings file and data file in a temporary folder,
// prompts that record instead of asking and file dialogs that answer from the test.
class ProgramFixture : public ::testing::Test {
protected:
    StartOptions options() {
        StartOptions o;
        o.settingsFile = folder.filePath("korva.ini");
        o.dataFile = folder.filePath("korva.krv");
        o.prompts = &prompts;
        o.dialogs = &dialogs;
        return o;
    }

    // Starts `program` and waits until its first showing has cleared the scenarios.
    static void StartAndWaitForTheClearedScenarios(KorvaApplication& program) {
        program.start();
        ASSERT_TRUE(SpinUntil([&] {
            return program.workspace().scenarios().fieldAt(1, scenario::Description).isNull();
        }));
    }

    QTemporaryDir folder;
    CollectingPrompts prompts;
    ScriptedDialogs dialogs;
};

} // namespace korva::testing
