/*
 * Sets up Qt for printing without a window and holds what a report needs while it is printed.
 * Constructing the output builds a State: first the application object, then the PDF platform and
 * the logos. The caller prints through platform() and then calls finish(), which reads that same
 * platform for its messages and its result.
 */
#include "cli/pdf_report_output.h"

#include "print/qt/pdf_file_platform.h"
#include "print/qt/qt_picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace korva::cli {

namespace {

// Qt keeps references to the arguments for the application's lifetime.
int gArgc = 1;
char gProgramName[] = "korva-cli";
char* gArgv[] = {gProgramName, nullptr};

// Qt wants a private runtime folder and warns on every start without one.
void EnsureRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    const QString folder =
        QDir::tempPath() + QStringLiteral("/korva-cli-runtime-") + QString::number(getuid());
    // mkpath also succeeds on a folder that is already there, so the owner is checked below before
    // the variable is set. If that check fails the variable stays unset.
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(folder);
    if (info.isDir() && info.ownerId() == getuid()) {
        qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    }
}

// Returns null when the process already has an application object, since Qt allows only one; State
// then owns none. Both environment variables must be set before the constructor, which reads the
// platform name.
std::unique_ptr<QGuiApplication> MakeApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    EnsureRuntimeFolder();
    return std::make_unique<QGuiApplication>(gArgc, gArgv);
}

std::optional<QtPicture> Logo(const char* resource) {
    QImage image(QString(":/korva-cli/") + QString::fromLatin1(resource));
    if (image.isNull()) {
        return std::nullopt;
    }
    return QtPicture(std::move(image));
}

} // namespace

struct PdfReportOutput::State {
    explicit State(const std::string& pdfPath)
        : application(MakeApplication()), platform(QString::fromStdString(pdfPath)),
          makerLogo(Logo("logo_maker.png")), programLogo(Logo("logo_korva.png")) {}

    // Members are built in the order declared and destroyed in reverse, so the platform and
    // pictures live entirely within the application's lifetime.
    std::unique_ptr<QGuiApplication> application; // first in, last out
    PdfFilePlatform platform;
    std::optional<QtPicture> makerLogo;
    std::optional<QtPicture> programLogo;
};

PdfReportOutput::PdfReportOutput(const std::string& pdfPath)
    : state_(std::make_unique<State>(pdfPath)) {}

PdfReportOutput::~PdfReportOutput() = default;

PrintPlatform& PdfReportOutput::platform() {
    return state_->platform;
}

// The pointer refers into state_ and is valid only as long as this object.
const Picture* PdfReportOutput::makerLogo() const {
    return state_->makerLogo ? &*state_->makerLogo : nullptr;
}

const Picture* PdfReportOutput::programLogo() const {
    return state_->programLogo ? &*state_->programLogo : nullptr;
}

// The messages are passed on even after success. A report that never started counts as not
// written, whatever the platform says.
bool PdfReportOutput::finish(bool started, std::ostream& err) const {
    for (const CollectingPrompts::Message& m : state_->platform.messages()) {
        err << "korva-cli report: " << m.text << '\n';
    }
    if (!started || !state_->platform.written()) {
        err << "korva-cli report: the PDF file \""
            << state_->platform.pdfPrinter().pdfFileName().toStdString() << "\" was not written\n";
        return false;
    }
    return true;
}

} // namespace korva::cli
