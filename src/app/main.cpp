// KORVA desktop program start: the command line, the application object, then the program's
// windows and its event loop.
#include "app/desktop/command_line.h"
#include "app/desktop/font_warm_up.h"
#include "app/desktop/toolkit_start.h"
#include "app/korva_application.h"
#include "korva_version.h"

#include <QApplication>
#include <QFileInfo>
#include <iostream>

namespace {

std::vector<std::string> Words(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

// A wrong command line: one line naming the problem, where the help is, and the usage status.
int Refused(const korva::ProgramCommandLine& line) {
    std::cerr << "korva: " << line.error << "\nTry 'korva --help'.\n";
    return korva::kCommandLineUsageExit;
}

} // namespace

int main(int argc, char** argv) {
    using Action = korva::ProgramCommandLine::Action;
    // Help, version and a wrong command line are answered before the toolkit starts: they need no
    // display.
    const korva::ProgramCommandLine early =
        korva::ReadProgramCommandLine(Words(argc, argv), /*toolkitOptionsIn=*/true);
    if (early.action == Action::PrintHelp) {
        std::cout << korva::HelpText() << std::flush;
        return std::cout ? 0 : 1;
    }
    if (early.action == Action::PrintVersion) {
        std::cout << korva::VersionText() << std::flush;
        return std::cout ? 0 : 1;
    }

    if (early.action == Action::Refuse)
        return Refused(early);
    if (const auto missing = korva::MissingDisplay()) {
        std::cerr << korva::NoDisplayLine(*missing);
        return korva::kNoDisplayExit;
    }

    korva::FontConfigurationWarmUp fonts;
    korva::ToolkitStart toolkit;
    // The toolkit takes its own options out of argc/argv; what is left is ours.
    QApplication app(argc, argv);
    toolkit.started();
    QApplication::setApplicationName(QStringLiteral("KORVA"));
    QApplication::setApplicationVersion(QStringLiteral(KORVA_VERSION_TEXT));
    // Lets the desktop match the windows to korva.desktop and its icon.
    QApplication::setDesktopFileName(QStringLiteral("korva"));
    const korva::ProgramCommandLine line = korva::ReadProgramCommandLine(Words(argc, argv));
    if (line.action != Action::Start) // a toolkit option the early reading did not know
        return Refused(line);

    fonts.wait();
    korva::StartOptions options;
    if (!line.dataFile.empty())
        options.openFile = QFileInfo(QString::fromLocal8Bit(line.dataFile)).absoluteFilePath();
    korva::KorvaApplication korva(options);
    return korva.run();
}
