#include "app/main_window.h"

#include "app/desktop/data_file_dialogs.h"
#include "app/desktop/pictures.h"
#include "app/desktop/program_paths.h"
#include "app/desktop/settings.h"
#include "app/desktop/user_guide.h"
#include "app/parts/accessible_names.h"
#include "app/parts/named_menu_item.h"
#include "app/run_all.h"
#include "app/scenario_grid.h"
#include "app/simulation_options_dialog.h"
#include "app/welcome_window.h"
#include "data/scenario_table.h"
#include "evaluation/analysis_table.h"
#include "evaluation/workspace.h"
#include "ports/user_prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace korva {

namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 613;
constexpr int kLeftPanelWidth = 168;
constexpr int kTitleBandHeight = 30;

const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kTeal(0, 128, 128);
const QColor kPurple(128, 0, 128);

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption,
                        const char* pictureName, const QColor& colour, bool bold = false,
                        int points = 0) {
    auto* button = new QPushButton(caption, parent);
    if (pictureName != nullptr)
        button->setIcon(PictureIcon(pictureName));
    button->setObjectName(QString::fromLatin1(objectName));
    QFont font = button->font();
    font.setBold(bold);
    if (points > 0)
        font.setPointSize(points);
    button->setFont(font);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, colour);
    button->setPalette(pal);
    button->setIconSize(QSize(16, 16));
    return button;
}

QLabel* MakePicture(QWidget* parent, const picture::ShownPicture& shown) {
    auto* label = new QLabel(parent);
    const QSize size = shown.size;
    // The copy made at the shown size, unless the screen has more than one pixel per pixel.
    const QPixmap pixmap =
        ProgramPicture(parent->devicePixelRatioF() > 1.0 ? shown.full : shown.copy);
    if (shown.fit == Qt::KeepAspectRatio) {
        label->setPixmap(pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        label->setAlignment(Qt::AlignCenter);
    } else {
        label->setPixmap(pixmap);
        label->setScaledContents(true);
    }
    label->setFixedSize(size);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

TForm1::TForm1(Workspace& workspace, UserPrompts& prompts, KorvaSettings& settings,
               DataFileDialogs& dialogs, const QString& dataFileName, QWidget* parent)
    : QWidget(parent), workspace_(workspace), prompts_(prompts), settings_(settings),
      dialogs_(dialogs), riskData_(workspace.attachDataFile(prompts, this)) {
    riskData_.FileName = dataFileName.toStdString();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kMainCaption));
    // Arial's metrics, which the captions of the grid were laid out for.
    QFont baseFont = font();
    baseFont.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")});
    baseFont.setStyleHint(QFont::SansSerif);
    baseFont.setPointSize(8);
    setFont(baseFont);
    setFixedSize(kClientWidth, kClientHeight);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildLeftPanel());
    layout->addWidget(buildGridPanel(), 1);
    buildGridMenu();

    // The file and report buttons are skipped by Tab; these keys reach them from the keyboard.
    auto* openKey = new QShortcut(QKeySequence::Open, this);
    connect(openKey, &QShortcut::activated, this, &TForm1::BitBtnOpenClick);
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, [this] { BitBtnSaveClick(); });
    auto* printKey = new QShortcut(QKeySequence::Print, this);
    connect(printKey, &QShortcut::activated, this, [this] { run(actions_.printInputSummary); });

    NameControlsFromCaptions(this);
    DescribeShortcut(button(QStringLiteral("BitBtnOpen")), QKeySequence::Open);
    DescribeShortcut(button(QStringLiteral("BitBtnSave")), QKeySequence::Save);
    DescribeShortcut(button(QStringLiteral("BitBtnPrint")), QKeySequence::Print);
}

TForm1::~TForm1() = default;

QWidget* TForm1::buildLeftPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelLeft"));
    panel->setFixedWidth(kLeftPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(7, 8, 7, 8);
    column->setSpacing(8);

    column->addWidget(MakePicture(panel, picture::ProgramLogoInWindow), 0, Qt::AlignHCenter);

    auto* open = MakeButton(panel, "BitBtnOpen", QStringLiteral("Open"), picture::Open, kNavy);
    auto* save = MakeButton(panel, "BitBtnSave", QStringLiteral("Save"), picture::Save, kNavy);
    open->setToolTip(QStringLiteral("Open input data from a file."));
    save->setToolTip(QStringLiteral("Save the input data to a file."));
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(6);
    for (QPushButton* button : {open, save}) {
        button->setFixedHeight(26);
        button->setFocusPolicy(Qt::ClickFocus);
        fileRow->addWidget(button);
    }
    column->addLayout(fileRow);
    connect(open, &QPushButton::clicked, this, &TForm1::BitBtnOpenClick);
    connect(save, &QPushButton::clicked, this, [this] { BitBtnSaveClick(); });

    auto* rations =
        MakeButton(panel, "BitBtn2", QStringLiteral("Ration Table"), picture::Rations, kGreen);
    connect(rations, &QPushButton::clicked, this, [this] { run(actions_.showRationWindow); });

    auto* report =
        MakeButton(panel, "BitBtnPrint", QStringLiteral("Input\nSummary"), picture::Print, kNavy);
    report->setToolTip(QStringLiteral("Print Input Summary Report for current scenario"));
    report->setFocusPolicy(Qt::ClickFocus);
    connect(report, &QPushButton::clicked, this, [this] { run(actions_.printInputSummary); });

    auto* analysis = MakeButton(panel, "BitBtn1", QStringLiteral("Scenario\nAnalysis"),
                                picture::Analysis, kNavy, true);
    connect(analysis, &QPushButton::clicked, this, [this] { run(actions_.showAnalysisWindow); });

    auto* runAll =
        MakeButton(panel, "BitBtnRunAll", QStringLiteral("Run &All"), picture::Start, kGreen, true);
    runAll->setToolTip(QStringLiteral("Simulate every scenario that has a purchase date"));
    connect(runAll, &QPushButton::clicked, this, &TForm1::BitBtnRunAllClick);

    auto* options =
        MakeButton(panel, "BitBtnOptions", QStringLiteral("Simulation\nOptions"), nullptr, kNavy);
    options->setToolTip(QStringLiteral("Same random numbers for every scenario, and the seed"));
    connect(options, &QPushButton::clicked, this, &TForm1::BitBtnOptionsClick);

    auto* welcome =
        MakeButton(panel, "BitBtn3", QStringLiteral("Welcome"), picture::Welcome, kTeal, true, 10);
    connect(welcome, &QPushButton::clicked, this, [this] { WelcomeLogic(true); });

    auto* guide = MakeButton(panel, "BitBtn4", QStringLiteral("User Guide"), picture::UserGuide,
                             kPurple, true);
    connect(guide, &QPushButton::clicked, this, &TForm1::BitBtnUserGuideClick);

    for (QPushButton* button : {rations, report, analysis, runAll, options, welcome, guide}) {
        const bool twoLines = button->text().contains(u'\n');
        button->setFixedHeight(twoLines ? 44 : 36);
        column->addWidget(button);
    }

    // Never shown, kept for their keyboard-free duties: the ration table and clearing everything.
    auto* rationsHidden =
        MakeButton(panel, "Button1", QStringLiteral("Rations"), picture::Rations, kNavy);
    rationsHidden->hide();
    connect(rationsHidden, &QPushButton::clicked, this, [this] { run(actions_.showRationWindow); });
    auto* clearHidden =
        MakeButton(panel, "BitBtn5", QStringLiteral("Clear"), picture::Rations, kNavy);
    clearHidden->hide();
    connect(clearHidden, &QPushButton::clicked, this, &TForm1::ClearAllItem);

    column->addStretch(1);
    column->addWidget(MakePicture(panel, picture::MakerLogoInWindow), 0, Qt::AlignHCenter);
    return panel;
}

QWidget* TForm1::buildGridPanel() {
    PanelGrid_ = new QWidget(this);
    PanelGrid_->setObjectName(QStringLiteral("PanelGrid"));
    auto* column = new QVBoxLayout(PanelGrid_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    LabelTitle_ = new QLabel(QStringLiteral("KORVA - Korvalis"), PanelGrid_);
    LabelTitle_->setObjectName(QStringLiteral("LabelTitle"));
    QFont titleFont = font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    LabelTitle_->setFont(titleFont);
    QPalette titlePalette = LabelTitle_->palette();
    titlePalette.setColor(QPalette::WindowText, kTeal);
    LabelTitle_->setPalette(titlePalette);
    LabelTitle_->setAlignment(Qt::AlignCenter);
    LabelTitle_->setFixedHeight(kTitleBandHeight);
    column->addWidget(LabelTitle_);

    StringGrid1_ = new ScenarioGridView(workspace_.scenarios(), PanelGrid_);
    StringGrid1_->setObjectName(QStringLiteral("StringGrid1"));
    // Sizes at creation; the resize rule takes over once the panel has its size.
    StringGrid1_->setRowSize(0, 18);
    for (int row = 1; row < grid::Rows; ++row)
        StringGrid1_->setRowSize(row, row % 2 == 0 ? 15 : 14);
    StringGrid1_->setColumnSize(0, 100);
    StringGrid1_->setColumnSize(1, 90);
    for (int col = grid::FixedColumns; col < grid::Columns; ++col)
        StringGrid1_->setColumnSize(col, 70);
    column->addWidget(StringGrid1_, 1);
    connect(StringGrid1_, &ScenarioGridView::cellChosen, this, &TForm1::StringGrid1Click);
    StringGrid1_->setAccessibleName(QStringLiteral("Scenarios"));
    StringGrid1_->setAccessibleDescription(
        QStringLiteral("The arrow keys move between the cells; Enter or Space opens the "
                       "scenario in the input window; the menu key copies or clears a scenario."));

    PanelGrid_->installEventFilter(this);
    return PanelGrid_;
}

namespace {

// Makes `menu`'s first item that can be chosen its current one anew, which a screen reader then
// reads. The items are plain actions: none opens a submenu of its own.
void StartOnFirstItem(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->isEnabled() && action->isVisible() && !action->isSeparator()) {
            menu->setActiveAction(nullptr);
            menu->setActiveAction(action);
            return;
        }
    }
}

} // namespace

void TForm1::buildGridMenu() {
    PopupMenu1_ = new QMenu(this);
    PopupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    CopyMenu_ = PopupMenu1_->addMenu(QStringLiteral("Copy from Scenario #"));
    QMenu* clearMenu = PopupMenu1_->addMenu(QStringLiteral("Clear Scenario #"));
    for (int n = 1; n <= kScenarioCount; ++n) {
        const QString number = QString::number(n);
        SetSpokenMenuItemName(
            CopyMenu_->addAction(number, this, [this, n] { CopyFromScenario(n); }),
            QStringLiteral("Copy from Scenario ") + number);
        SetSpokenMenuItemName(
            clearMenu->addAction(number, this, [this, n] { ClearScenarioItem(n); }),
            QStringLiteral("Clear Scenario ") + number);
    }
    // A submenu opened with the arrow key starts on its first item too, said as it is made
    // current (the toolkit makes it current without telling a screen reader).
    for (QMenu* submenu : {CopyMenu_, clearMenu}) {
        connect(submenu, &QMenu::aboutToShow, submenu, [this, submenu] {
            if (StringGrid1_->menuFromKeyboard())
                QTimer::singleShot(0, submenu, [submenu] { StartOnFirstItem(submenu); });
        });
    }
    // Copying needs a target: only offered when the press was on a scenario column.
    connect(PopupMenu1_, &QMenu::aboutToShow, this, [this] {
        CopyMenu_->menuAction()->setEnabled(grid::ScenarioOfColumn(StringGrid1_->pressedColumn()) !=
                                            0);
    });
    connect(StringGrid1_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Opened from the keyboard, the menu starts on its first item, as a menu from a menu bar
        // does: the arrow keys have somewhere to start, and a screen reader has something to
        // read (a menu with no item current is silent).
        if (StringGrid1_->menuFromKeyboard()) {
            // As the Down key does: making a submenu's item current by call would open the
            // submenu at once.
            QTimer::singleShot(0, PopupMenu1_, [menu = PopupMenu1_] {
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QCoreApplication::sendEvent(menu, &down);
            });
        }
        PopupMenu1_->exec(StringGrid1_->viewport()->mapToGlobal(pos));
    });
}

void TForm1::setActions(MainWindowActions actions) {
    actions_ = std::move(actions);
}

void TForm1::setWelcomeWindow(std::function<TWelcomeForm*()> welcome) {
    welcome_ = std::move(welcome);
}

QString TForm1::cellText(int row, int column) const {
    return StringGrid1_->gridModel()->cellText(row, column);
}

QPushButton* TForm1::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

void TForm1::run(const std::function<void()>& action) {
    if (!action)
        return;
    action();
    takeKeyboardBack();
}

void TForm1::takeKeyboardBack() {
    const QWidget* active = QApplication::activeWindow();
    if (isVisible() && (active == nullptr || !active->isVisible()))
        activateWindow();
}

void TForm1::repaintGrid() {
    StringGrid1_->repaintCells();
}

// Every row becomes (panel height - title band) div 37 - 1 high, each scenario column
// (panel width - the two heading columns) div 6 - 4 wide.
void TForm1::applyGridResizeRule() {
    const int rowHeight = (PanelGrid_->height() - kTitleBandHeight) / grid::Rows - 1;
    for (int row = 0; row < grid::Rows; ++row)
        StringGrid1_->setRowSize(row, rowHeight);
    const int columnWidth =
        (PanelGrid_->width() - StringGrid1_->columnSize(0) - StringGrid1_->columnSize(1)) /
            kScenarioCount -
        4;
    for (int col = grid::FixedColumns; col < grid::Columns; ++col)
        StringGrid1_->setColumnSize(col, columnWidth);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PanelGrid_ && event->type() == QEvent::Resize)
        applyGridResizeRule();
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!showStarted_ && !event->spontaneous()) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        // After the window is on the screen: the welcome window comes up over it.
        QTimer::singleShot(0, this, &TForm1::FormShow);
    }
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && showHandled_)
        FormActivate();
    return QWidget::event(event);
}

void TForm1::FormShow() {
    if (showStarted_)
        return;
    showStarted_ = true;
    RefreshDescriptions(workspace_.analysis(), workspace_.scenarios());
    run(actions_.analysisChanged);
    WelcomeLogic(false);
    showHandled_ = true;
    // The main window is active once the welcome window has gone (or was never shown).
    FormActivate();
    emit firstShown();
}

void TForm1::FormActivate() {
    if (!firstActivate_)
        return;
    firstActivate_ = false;
    workspace_.clearAllScenarios();
    // Six empty scenarios are where every run starts: nothing to save yet.
    riskData_.MarkUnmodified();
    repaintGrid();
}

void TForm1::tellSettingsProblem() {
    const QString problem = settings_.takeReadProblem();
    if (!problem.isEmpty())
        prompts_.showMessage("Warning", problem.toStdString());
}

void TForm1::WelcomeLogic(bool fromButton) {
    if (!welcome_)
        return;
    const bool notShow = settings_.notShowWelcomeForm();
    tellSettingsProblem();
    if (!fromButton && notShow)
        return;
    TWelcomeForm* welcome = welcome_();
    if (welcome == nullptr)
        return;
    welcome->setWindowTitle(windowTitle());
    welcome->exec();
    takeKeyboardBack();
    // A settings file that could not be read is left as it is; that was said already.
    if (!settings_.setNotShowWelcomeForm(welcome->dontShowAgain()) &&
        !settings_.lastError().isEmpty()) {
        prompts_.showMessage("Warning",
                             "The choice \"Don't show this screen again\" could not be "
                             "stored in the settings file \"" +
                                 QDir::toNativeSeparators(settings_.filePath()).toStdString() +
                                 "\". " + settings_.lastError().toStdString());
    }
}

void TForm1::StringGrid1Click(int row, int column) {
    const int scenario = grid::ScenarioOfColumn(column);
    if (row < grid::FixedRows || scenario == 0)
        return;
    RecordSet& scenarios = workspace_.scenarios();
    if (scenario > scenarios.recordCount())
        return;
    scenarios.setRecNo(scenario);
    if (scenario == 1 && scenarios.field(scenario::InDate).isNull())
        run(actions_.showRationWindow);
    run(actions_.showInputWindow);
    repaintGrid();
}

void TForm1::CopyFromScenario(int source) {
    const int target = grid::ScenarioOfColumn(StringGrid1_->pressedColumn());
    if (target == 0)
        return;
    workspace_.copyScenario(source, target);
    repaintGrid();
}

void TForm1::ClearScenarioItem(int scenario) {
    workspace_.clearScenario(scenario);
    repaintGrid();
}

void TForm1::ClearAllItem() {
    workspace_.clearAllScenarios();
    repaintGrid();
}

bool TForm1::hasUnsavedChanges() {
    // An edit still in progress counts as made.
    workspace_.rations().post();
    workspace_.scenarios().post();
    return riskData_.Modified();
}

bool TForm1::saveChangesFirst() {
    if (!hasUnsavedChanges())
        return true;
    switch (prompts_.ask("Confirm", kSaveQuestion, true)) {
    case Answer::Yes:
        // A cancelled or failed save keeps everything as it is.
        return BitBtnSaveClick() == SaveResult::Saved;
    case Answer::No:
        return true;
    default:
        return false;
    }
}

bool TForm1::isCurrentFile(const QString& path) const {
    return SamePath(currentFile_, path);
}

QString TForm1::dialogPreset() const {
    return DataFileProposal(QString::fromStdString(riskData_.FileName), settings_.lastDataFolder());
}

void TForm1::rememberFolderOf(const QString& file) {
    currentFile_ = file;
    // Best effort: a folder that cannot be remembered is only proposed less often.
    settings_.setLastDataFolder(QFileInfo(file).absolutePath());
}

void TForm1::BitBtnOpenClick() {
    if (!saveChangesFirst())
        return;
    // Open proposes the file open now, or none: a name nobody chose would be opened by a
    // hasty Return.
    const QString preset =
        riskData_.HasFile() ? dialogPreset() : QFileInfo(dialogPreset()).absolutePath() + u'/';
    const QString chosen = dialogs_.openFileName(this, preset);
    if (chosen.isEmpty())
        return;
    openDataFile(chosen);
}

FileOutcome TForm1::openDataFile(const QString& fileName) {
    workspace_.clearAnalysis();
    run(actions_.analysisChanged);
    const std::string previous = riskData_.FileName;
    riskData_.FileName = WithDataFileExtension(fileName).toStdString();
    FileOutcome outcome = riskData_.Load();
    if (outcome.ok()) {
        rememberFolderOf(QString::fromStdString(riskData_.FileName));
    } else if (outcome.kind == FileOutcome::Kind::Failed) {
        // A file that could not be opened must not become the Save dialog's preset: Enter
        // there would replace what may be the user's only copy.
        riskData_.FileName = previous;
    }
    repaintGrid();
    return outcome;
}

TForm1::SaveResult TForm1::BitBtnSaveClick() {
    const QString chosen = dialogs_.saveFileName(this, dialogPreset());
    if (chosen.isEmpty())
        return SaveResult::Cancelled;
    const QString target = WithDataFileExtension(chosen);
    // The dialog only saw the name before ".krv" was put in; ask here about the real file.
    if (QFileInfo::exists(target) && !isCurrentFile(target) &&
        prompts_.ask("Confirm",
                     QStringLiteral("\"%1\" already exists.\nDo you want to replace it?")
                         .arg(QDir::toNativeSeparators(target))
                         .toStdString(),
                     false) != Answer::Yes)
        return SaveResult::Cancelled;
    riskData_.FileName = target.toStdString();
    // Save posts the pending edits of both tables before writing them.
    if (!riskData_.Save().ok())
        return SaveResult::Failed;
    rememberFolderOf(target);
    return SaveResult::Saved;
}

void TForm1::BitBtnUserGuideClick() {
    OpenUserGuide(prompts_);
}

void TForm1::BitBtnRunAllClick() {
    if (runningAll_)
        return;
    runningAll_ = true;
    SimulationOptions options;
    options.seed = settings_.runSeed();
    const RunAllOutcome outcome = RunAllScenarios(workspace_, prompts_, this, options);
    runningAll_ = false;
    repaintGrid();
    // A close asked for during the runs is acted on now, with the save question as always; a
    // cancelled question leaves the window and shows the results as usual.
    if (closeAfterRunAll_) {
        closeAfterRunAll_ = false;
        if (close())
            return;
    }
    if (outcome.anyRan())
        run(actions_.showAnalysisAfterRun);
}

void TForm1::BitBtnOptionsClick() {
    SimulationOptionsDialog dialog(settings_, prompts_, this);
    dialog.exec();
}

void TForm1::showFileName(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
    repaintGrid();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The runs hold the scenarios until their results are in; the window closes after them.
    if (runningAll_) {
        closeAfterRunAll_ = true;
        event->ignore();
        return;
    }
    // With unsaved changes, Yes with a cancelled or failed save keeps the window and the edits.
    if (!saveChangesFirst()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace korva
