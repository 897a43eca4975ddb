// The welcome window and its settings: when it shows, what its box stores, its links and the
// user guide.

#include "app/desktop/user_guide.h"
#include "app/parts/link_label.h"
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QCursor>
#include <QEnterEvent>
#include <QFile>
#include <QPushButton>

namespace korva::testing {
namespace {

QString ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void WriteAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

TEST(KorvaSettingsTest, ReadsTheBooleanAsTheProgramAlwaysHas) {
    QTemporaryDir folder;
    struct Case {
        const char* content;
        bool notShow;
    } cases[] = {
        {"", false},
        {"[Section1]\nNotShowWelcomeForm=1\n", true},
        {"[Section1]\nNotShowWelcomeForm=0\n", false},
        {"[Section1]\nNotShowWelcomeForm=2\n", true},
        {"[Section1]\nNotShowWelcomeForm=-1\n", true},
        {"[Section1]\nNotShowWelcomeForm=yes\n", false}, // not a whole number: missing
        {"[Section1]\nNotShowWelcomeForm=1.5\n", false},
        {"[Section1]\nNotShowWelcomeForm=1,0\n", false},
        {"[Other]\nNotShowWelcomeForm=1\n", false},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(QString("s%1.ini").arg(&c - cases));
        WriteAll(path, c.content);
        EXPECT_EQ(KorvaSettings(path).notShowWelcomeForm(), c.notShow) << c.content;
    }
}

TEST(KorvaSettingsTest, WritesTheSectionAndKey) {
    QTemporaryDir folder;
    const QString path = folder.filePath("korva.ini");
    KorvaSettings settings(path);
    EXPECT_FALSE(settings.notShowWelcomeForm());
    ASSERT_TRUE(settings.setNotShowWelcomeForm(true));
    EXPECT_EQ(ReadAll(path), "[Section1]\nNotShowWelcomeForm=1\n");
    ASSERT_TRUE(settings.setNotShowWelcomeForm(false));
    EXPECT_EQ(ReadAll(path), "[Section1]\nNotShowWelcomeForm=0\n");

    // A settings file that cannot be written is reported, not ignored.
    KorvaSettings unwritable(folder.filePath("korva.ini/inside.ini"));
    EXPECT_FALSE(unwritable.setNotShowWelcomeForm(true));
}

using WelcomeTest = MainWindowFixture;

TEST_F(WelcomeTest, SettingOneHidesItAtStartButTheButtonShowsItAndUntickedWritesZero) {
    start(/*welcomeAtStart=*/false);
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_EQ(ReadAll(settings->filePath()), "[Section1]\nNotShowWelcomeForm=1\n");

    QString shownTitle;
    bool ticked = true;
    OnNextModal([&](QWidget* modal) {
        shownTitle = modal->windowTitle();
        ticked = welcome->dontShowAgain();
        QTest::mouseClick(welcome->startButton(), Qt::LeftButton);
    });
    QTest::mouseClick(form->button("BitBtn3"), Qt::LeftButton);
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_EQ(shownTitle, form->windowTitle()); // the main window's caption
    EXPECT_FALSE(ticked);
    EXPECT_EQ(ReadAll(settings->filePath()), "[Section1]\nNotShowWelcomeForm=0\n");
}

TEST_F(WelcomeTest, ShownAtStartWhenAllowedAndTheTickedBoxIsKept) {
    bool shown = false;
    OnNextModal([&](QWidget* modal) {
        shown = modal == welcome.get();
        // The scenarios are cleared only after the welcome window.
        EXPECT_FALSE(cleared());
        welcome->dontShowAgainBox()->click();
        QTest::keyClick(welcome->startButton(), Qt::Key_Space);
    });
    start(/*welcomeAtStart=*/true);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(settings->notShowWelcomeForm());

    // Next showing in the same run: still ticked; a click on the panel's background closes it.
    bool stillTicked = false;
    OnNextModal([&](QWidget*) {
        stillTicked = welcome->dontShowAgain();
        QTest::mouseClick(welcome->panel(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 20));
    });
    form->WelcomeLogic(true);
    EXPECT_TRUE(stillTicked);
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_EQ(ReadAll(settings->filePath()), "[Section1]\nNotShowWelcomeForm=1\n");
}

TEST_F(WelcomeTest, LayoutLinksAndMessages) {
    EXPECT_EQ(welcome->size(), QSize(792, 623));
    EXPECT_TRUE(welcome->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(welcome->panel()->geometry(), QRect(16, 16, 761, 593));
    EXPECT_EQ(welcome->startButton()->geometry(), QRect(386, 232, 105, 41));
    EXPECT_EQ(welcome->dontShowAgainBox()->text(), "Don't show this screen again");
    EXPECT_FALSE(welcome->dontShowAgain());
    // No text is cut: every label and the box get at least the room their text asks for.
    for (QWidget* child : welcome->panel()->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()) > 0
                                           ? label->heightForWidth(label->width())
                                           : label->sizeHint().height())
                << label->text().toStdString();
            if (!label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
            EXPECT_TRUE(welcome->panel()->rect().contains(label->geometry()));
        }
    }
    EXPECT_GE(welcome->dontShowAgainBox()->width(),
              welcome->dontShowAgainBox()->sizeHint().width());

    // The links turn blue under the pointer and teal again when it leaves.
    LinkLabel* guide = welcome->userGuideLink();
    EXPECT_EQ(guide->currentColour(), QColor(0, 128, 128));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(guide, &enter);
    EXPECT_EQ(guide->currentColour(), QColor(0, 0, 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(guide, &leave);
    EXPECT_EQ(guide->currentColour(), QColor(0, 128, 128));
    EXPECT_TRUE(guide->font().bold() && guide->font().underline());

    welcome->show();
    QTest::mouseClick(welcome->contactLink(), Qt::LeftButton);
    QTest::mouseClick(guide, Qt::LeftButton); // no UserGuide.pdf beside the test program
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].title, "Contact Information!");
    EXPECT_EQ(prompts.messages[0].text, kContactInformationText);
    EXPECT_EQ(prompts.messages[1].title, "Warning!");
    EXPECT_EQ(prompts.messages[1].text, kUserGuideMissingText);
    EXPECT_TRUE(welcome->isVisible()); // the links do not close the window
    welcome->hide();
}

// Only "Start", the panel's background and the frame close the window; the pictures, the texts,
// the box and the links on the panel do not.
TEST_F(WelcomeTest, OnlyStartThePanelBackgroundAndTheFrameClose) {
    QWidget* panel = welcome->panel();
    struct Case {
        const char* what;
        QPoint at; // in the panel; the frame's cases in the window
        bool onFrame;
        bool closes;
    } cases[] = {
        {"the product logo", {100, 100}, false, false},
        {"the description text", {400, 70}, false, false},
        {"the version text", {380, 285}, false, false},
        {"the decorative picture", {560, 340}, false, false},
        {"the brand", {110, 390}, false, false},
        {"the strip", {300, 468}, false, false},
        {"the foot logo", {40, 525}, false, false},
        {"the maker's logo", {630, 525}, false, false},
        {"the funding note", {300, 530}, false, false},
        {"the box beyond its text", {278, 320}, false, false},
        {"the Contact Us link", {110, 262}, false, false},
        {"the panel's background", {700, 20}, false, true},
        {"the panel's background low", {700, 580}, false, true},
        {"the frame", {5, 5}, true, true},
        {"the Start button", {430, 250}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        welcome->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(welcome.get()));
        QWidget* target = c.onFrame ? welcome.get() : panel->childAt(c.at);
        if (target == nullptr)
            target = panel;
        const QPoint local =
            c.onFrame ? c.at : (target == panel ? c.at : target->mapFrom(panel, c.at));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
        EXPECT_EQ(welcome->isVisible(), !c.closes);
        welcome->hide();
    }
}

// A link turns teal again when the pointer leaves it, also after a click gave it the focus, and
// also when the pointer went away while the link's message was up.
TEST_F(WelcomeTest, LinksTurnTealWhenThePointerLeavesAfterAClick) {
    const QColor teal(0, 128, 128), blue(0, 0, 255);
    welcome->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(welcome.get()));
    LinkLabel* contact = welcome->contactLink();
    const QPoint inside = contact->rect().center();
    auto enter = [&](LinkLabel* link) {
        QCursor::setPos(link->mapToGlobal(inside));
        QEnterEvent event(inside, inside, link->mapToGlobal(inside));
        QApplication::sendEvent(link, &event);
    };
    auto leave = [](LinkLabel* link) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(link, &event);
    };

    enter(contact);
    EXPECT_EQ(contact->currentColour(), blue);
    QTest::mouseClick(contact, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(contact->currentColour(), blue); // the pointer is still on it
    leave(contact);
    EXPECT_EQ(contact->currentColour(), teal);

    // The message box took the pointer's leave: the pointer went away while it was up.
    LinkLabel* guide = welcome->userGuideLink();
    enter(guide);
    const auto moveAway = QObject::connect(guide, &LinkLabel::clicked, [&] {
        QCursor::setPos(welcome->mapToGlobal(QPoint(700, 600)));
    });
    QTest::mouseClick(guide, Qt::LeftButton, Qt::NoModifier, inside);
    QObject::disconnect(moveAway);
    EXPECT_EQ(guide->currentColour(), teal);
    EXPECT_TRUE(guide->font().bold() && guide->font().underline());
    ASSERT_EQ(prompts.messages.size(), 2u); // each link kept its own action
    EXPECT_EQ(prompts.messages[0].title, "Contact Information!");
    EXPECT_EQ(prompts.messages[1].title, "Warning!");
    EXPECT_TRUE(welcome->isVisible());
    welcome->hide();
}

TEST(OpenUserGuideTest, OpensTheGuideBesideTheProgramOrWarns) {
    QTemporaryDir folder;
    CollectingPrompts prompts;
    std::vector<QUrl> opened;
    auto opener = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };

    OpenUserGuide(prompts, folder.path(), opener);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Warning!");

    WriteAll(folder.filePath("UserGuide.pdf"), "%PDF-1.4\n");
    OpenUserGuide(prompts, folder.path(), opener);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder.filePath("UserGuide.pdf")));
    EXPECT_EQ(prompts.messages.size(), 1u);

    // A desktop without a PDF viewer: a clear message instead of silence.
    OpenUserGuide(prompts, folder.path(), [](const QUrl&) { return false; });
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].title, "Warning!");
    EXPECT_NE(prompts.messages[1].text.find("could not be opened"), std::string::npos);
}

TEST(OpenUserGuideTest, FindsTheInstalledGuideBesideTheProgramsFolder) {
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(prefix.path()).mkpath("share/korva"));
    WriteAll(prefix.filePath("share/korva/UserGuide.pdf"), "%PDF-1.4\n");
    CollectingPrompts prompts;
    std::vector<QUrl> opened;
    OpenUserGuide(prompts, prefix.filePath("bin"), [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(prefix.filePath("share/korva/UserGuide.pdf")));

    // A guide beside the program wins over the installed one.
    WriteAll(prefix.filePath("bin/UserGuide.pdf"), "%PDF-1.4\n");
    OpenUserGuide(prompts, prefix.filePath("bin"), [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(prefix.filePath("bin/UserGuide.pdf")));
}

} // namespace
} // namespace korva::testing
