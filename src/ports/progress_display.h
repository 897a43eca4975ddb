#pragma once
// Where the engine and the simulation run show their progress: the input window's status bar
// with a progress value 0..100 and three text panels (0 the run counter, 1 the elapsed
// milliseconds, 2 the run time). The window implements it with its status bar; tests and the
// command line use PlainProgressDisplay.

#include <array>
#include <string>

namespace korva {

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;

    virtual int progressValue() const = 0;
    virtual void setProgressValue(int percent) = 0;
    virtual std::string panelText(int panel) const = 0;
    virtual void setPanelText(int panel, const std::string& text) = 0;
    // Paints the bar now; the run holds the user-interface thread, so nothing else would.
    virtual void repaint() = 0;
};

// A status bar without a screen: keeps the value and texts and counts the repaints.
class PlainProgressDisplay : public ProgressDisplay {
public:
    int progressValue() const override { return value; }
    void setProgressValue(int percent) override { value = percent; }
    std::string panelText(int panel) const override {
        return panel >= 0 && panel < static_cast<int>(panels.size())
                   ? panels[static_cast<std::size_t>(panel)]
                   : std::string();
    }
    void setPanelText(int panel, const std::string& text) override {
        if (panel >= 0 && panel < static_cast<int>(panels.size())) {
            panels[static_cast<std::size_t>(panel)] = text;
        }
    }
    void repaint() override { ++repaints; }

    int value = 0;
    std::array<std::string, 3> panels;
    int repaints = 0;
};

} // namespace korva
