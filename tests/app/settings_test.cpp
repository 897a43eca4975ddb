// The settings file: names read without regard to case, and a file that is not a settings file
// is never overwritten; the program runs on the defaults and says so once.

#include "main_window_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

namespace korva::testing {
namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Bytes no settings file holds: a picture's header, zero bytes and all.
const QByteArray kGarbage = [] {
    static const char bytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe";
    return QByteArray(bytes, sizeof bytes - 1);
}();

TEST(KorvaSettingsTest, NamesAreReadWithoutRegardToCaseAndKeptWhenWritten) {
    QTemporaryDir folder;
    const QString path = folder.filePath("korva.ini");
    WriteBytes(path,
               "; the user's note\n[section1]\nnotshowwelcomeform=1\nexchangehost=h.example\n");
    KorvaSettings settings(path);
    EXPECT_TRUE(settings.notShowWelcomeForm());
    EXPECT_EQ(settings.text("Section1", "ExchangeHost", "none"), "h.example");

    ASSERT_TRUE(settings.setNotShowWelcomeForm(false));
    EXPECT_EQ(ReadBytes(path),
              "; the user's note\n[section1]\nnotshowwelcomeform=0\nexchangehost=h.example\n");
    EXPECT_FALSE(settings.notShowWelcomeForm());
}

TEST(KorvaSettingsTest, AFileThatIsNotSettingsIsLeftAsItIs) {
    QTemporaryDir folder;
    const QString path = folder.filePath("korva.ini");
    WriteBytes(path, kGarbage);
    KorvaSettings settings(path);

    EXPECT_FALSE(settings.notShowWelcomeForm()); // the default
    EXPECT_EQ(settings.text("Section1", "ExchangeHost", "default"), "default");
    EXPECT_FALSE(settings.setNotShowWelcomeForm(true));
    EXPECT_TRUE(settings.lastError().isEmpty()); // nothing failed: the file was left alone
    EXPECT_EQ(ReadBytes(path), kGarbage);

    // Told once.
    EXPECT_EQ(settings.takeReadProblem().toStdString(),
              "The settings file \"" + path.toStdString() +
                  "\" could not be read: it does not hold text. The program uses its default "
                  "settings and leaves the file as it is.");
    EXPECT_TRUE(settings.takeReadProblem().isEmpty());
}

using DamagedSettingsTest = MainWindowFixture;

TEST_F(DamagedSettingsTest, TheProgramStartsOnTheDefaultsAndSaysSoOnce) {
    WriteBytes(settings->filePath(), kGarbage);
    int welcomes = 0;
    OnNextModal([&](QWidget* modal) {
        welcomes += modal == welcome.get();
        welcome->dontShowAgainBox()->click();
        welcome->accept();
    });
    form->show();
    ASSERT_TRUE(SpinUntil([this] { return cleared(); }));
    EXPECT_EQ(welcomes, 1); // missing settings count as "show it"
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Warning");
    EXPECT_NE(prompts.messages[0].text.find("could not be read"), std::string::npos);
    EXPECT_EQ(ReadBytes(settings->filePath()), kGarbage);

    // The welcome window again, from its button: still nothing written, nothing said again.
    OnNextModal([&](QWidget*) { welcome->accept(); });
    QTest::mouseClick(form->button("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(ReadBytes(settings->filePath()), kGarbage);
}

} // namespace
} // namespace korva::testing
