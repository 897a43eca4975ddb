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

TEST(SeedSettingTest, SeedsAreWholeNumbersThatFitThirtyTwoBits) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> seed;
    } cases[] = {
        {"0", 0u},           {"4294967295", 4294967295u},
        {" 12345 ", 12345u}, {"4294967296", {}},
        {"-1", {}},          {"12.5", {}},
        {"1e3", {}},         {"", {}},
        {"   ", {}},         {"12 34", {}},
        {"+7", {}},          {"0x10", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSeed(QString::fromLatin1(c.text)), c.seed) << '"' << c.text << '"';
}

TEST(SeedSettingTest, OffByDefaultAndStoredInItsOwnSectionBesideTheOthers) {
    QTemporaryDir folder;
    const QString path = folder.filePath("korva.ini");
    WriteBytes(path, "[Section1]\nNotShowWelcomeForm=1\n");
    KorvaSettings settings(path);
    EXPECT_FALSE(settings.seedChoice().sameRandomNumbers);
    EXPECT_EQ(settings.runSeed(), std::nullopt); // the clock seeds the runs

    ASSERT_TRUE(settings.setSeedChoice({true, 4294967295u}));
    EXPECT_EQ(ReadBytes(path).toStdString(), "[Section1]\nNotShowWelcomeForm=1\n\n[Simulation]\n"
                                             "SameRandomNumbers=1\nSeed=4294967295\n");
    // Read back by a new settings object, as at the next start.
    KorvaSettings again(path);
    EXPECT_TRUE(again.seedChoice().sameRandomNumbers);
    EXPECT_EQ(again.runSeed(), 4294967295u);
    EXPECT_TRUE(again.notShowWelcomeForm());

    // Switched off, the seed is kept for the next time it is switched on.
    ASSERT_TRUE(again.setSeedChoice({false, 77u}));
    EXPECT_EQ(settings.runSeed(), std::nullopt);
    EXPECT_EQ(settings.seedChoice().seed, 77u);
}

TEST(SeedSettingTest, ASeedEditedByHandIntoSomethingElseLeavesTheClockSeeding) {
    QTemporaryDir folder;
    const QString path = folder.filePath("korva.ini");
    for (const char* stored : {"-5", "4294967296", "abc", ""}) {
        WriteBytes(path, QByteArray("[simulation]\nsamerandomnumbers=1\nseed=") + stored + "\n");
        const KorvaSettings settings(path);
        EXPECT_EQ(settings.runSeed(), std::nullopt) << stored;
        EXPECT_EQ(settings.seedChoice().seed, SeedChoice::DefaultSeed) << stored;
    }
    WriteBytes(path, "[simulation]\nsamerandomnumbers=1\nseed=42\n");
    EXPECT_EQ(KorvaSettings(path).runSeed(), 42u);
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
