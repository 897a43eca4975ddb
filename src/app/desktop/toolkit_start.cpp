/*
 * Holds back the toolkit's messages while it starts, then either replays them or ends the process
 * with a single line. The ToolkitStart constructor installs HoldMessage, started() replays and
 * stops holding, and the destructor puts the former handler back. All of them share the one static
 * Held, as a message handler is a plain function.
 */
#include "app/desktop/toolkit_start.h"

#include "app/desktop/command_line.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace korva {

namespace {

// A message handler cannot carry an object: the held messages live here while a ToolkitStart
// holds them (one at a time).
struct Held {
    QtMessageHandler previous = nullptr;
    std::vector<std::pair<QtMsgType, std::string>> messages;
    bool holding = false;
};

Held& held() {
    static Held h;
    return h;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Held& h = held();
    if (!h.holding) {
        // After started() this handler stays installed until the ToolkitStart goes, and passes
        // each message straight on.
        if (h.previous != nullptr)
            h.previous(type, context, message);
        return;
    }
    if (type != QtFatalMsg) {
        h.messages.emplace_back(type, message.toStdString());
        return;
    }
    // The toolkit gives up (it aborts after this): say why in one line and end.
    std::string why = message.toStdString();
    // The first held message that mentions a display explains more than the fatal text, so it
    // takes its place.
    for (const auto& [kind, text] : h.messages) {
        if (text.find("display") != std::string::npos) {
            why = text;
            break;
        }
    }
    if (const std::size_t end = why.find('\n'); end != std::string::npos)
        why.resize(end);
    const std::string line = NoDisplayLine(why);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Ends at once, without the toolkit's abort and without destructors or exit handlers; hence
    // the flush by hand above.
    std::_Exit(kNoDisplayExit);
}

} // namespace

std::optional<std::string> MissingDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return std::nullopt;
    return std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

std::string NoDisplayLine(const std::string& why) {
    return "korva: no display to show the windows on (" + why + ")\n";
}

ToolkitStart::ToolkitStart() {
    Held& h = held();
    h.messages.clear();
    h.holding = true;
    h.previous = qInstallMessageHandler(HoldMessage);
}

ToolkitStart::~ToolkitStart() {
    started();
    qInstallMessageHandler(held().previous);
}

void ToolkitStart::started() {
    Held& h = held();
    if (!h.holding)
        return;
    // Cleared before the replay: a message raised during the loop would otherwise be added to the
    // vector being walked.
    h.holding = false;
    for (const auto& [type, text] : h.messages) {
        const QString message = QString::fromStdString(text);
        if (h.previous != nullptr)
            h.previous(type, QMessageLogContext(), message);
        else
            std::fprintf(stderr, "%s\n", text.c_str());
    }
    h.messages.clear();
}

} // namespace korva
