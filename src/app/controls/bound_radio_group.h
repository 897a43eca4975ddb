#pragma once
// A two-choice radio group bound to a string field: each choice stores its own value ("1", "2").
// A click writes the field at once; a field holding neither value shows no choice. The group is
// one stop in the Tab order (its checked choice, or the first when none is), and Enter moves on
// as Tab does.

#include "app/controls/bound_control.h"

#include <QGroupBox>
#include <array>

class QRadioButton;

namespace korva {

class BoundRadioGroup : public QGroupBox, public BoundControl {
    Q_OBJECT

public:
    struct Choice {
        QString caption;
        QString value;
    };

    BoundRadioGroup(RecordBinding& binding, std::string fieldName, const QString& title,
                    const std::array<Choice, 2>& choices, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void reload() override;
    QString pendingText() const override { return pending_; }
    bool isUserEditable() const override { return true; }

    // The value shown: that of the checked choice, or the field's text when none is checked.
    QString value() const { return shownValue_; }
    QRadioButton* choiceButton(int index) const {
        return buttons_[static_cast<std::size_t>(index)];
    }

signals:
    // The value shown changed (a click, or a record with another value became current).
    void valueChanged(const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);
    void showValue(const QString& value);

    std::array<Choice, 2> choices_;
    std::array<QRadioButton*, 2> buttons_{};
    QString pending_;
    QString shownValue_;
};

} // namespace korva
