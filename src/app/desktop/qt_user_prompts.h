#pragma once
// The windows' way of talking to the user: message boxes with one OK button and a fixed title,
// Yes/No(/Cancel) questions, and the busy cursor while a long operation holds the thread.

#include "ports/user_prompts.h"

class QWidget;

namespace korva {

class QtUserPrompts : public UserPrompts {
public:
    QtUserPrompts() = default;
    QtUserPrompts(const QtUserPrompts&) = delete;
    QtUserPrompts& operator=(const QtUserPrompts&) = delete;
    ~QtUserPrompts() override;

    void showMessage(const std::string& title, const std::string& text) override;
    // Escape answers Cancel, or No when there is no Cancel button.
    Answer ask(const std::string& title, const std::string& text, bool withCancel) override;
    // Nested calls are counted, so the cursor returns only when the outermost operation ends.
    void setBusy(bool busy) override;

private:
    static QWidget* dialogParent();

    int busyDepth_ = 0;
};

} // namespace korva
