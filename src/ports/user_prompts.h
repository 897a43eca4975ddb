#pragma once
// How the core talks to the user. The windows implement this with message boxes and the busy
// cursor; tests and the command line collect the messages instead.

#include <string>
#include <vector>

namespace korva {

enum class Answer { Yes, No, Cancel, Ok };

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A modal message with one OK button and a fixed title ("Warning", "Error", ...).
    virtual void showMessage(const std::string& title, const std::string& text) = 0;

    // A question with the buttons Yes/No (withCancel false) or Yes/No/Cancel.
    virtual Answer ask(const std::string& title, const std::string& text, bool withCancel) = 0;

    // The hourglass cursor while a long operation holds the user-interface thread.
    virtual void setBusy(bool busy) = 0;
};

// The hourglass from the moment this is made until it goes out of scope, however the block ends.
class BusyCursor {
public:
    explicit BusyCursor(UserPrompts& prompts) : prompts_(prompts) { prompts_.setBusy(true); }
    ~BusyCursor() { prompts_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    UserPrompts& prompts_;
};

// Prompts for headless use: messages are kept in order, questions get a fixed answer.
class CollectingPrompts : public UserPrompts {
public:
    struct Message {
        std::string title;
        std::string text;
    };

    void showMessage(const std::string& title, const std::string& text) override {
        messages.push_back({title, text});
    }
    Answer ask(const std::string& title, const std::string& text, bool) override {
        messages.push_back({title, text});
        return answer;
    }
    void setBusy(bool busy) override { busyNow = busy; }

    std::vector<Message> messages;
    Answer answer = Answer::Yes;
    bool busyNow = false;
};

} // namespace korva
