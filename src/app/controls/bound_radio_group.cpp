#include "app/controls/bound_radio_group.h"

#include "app/controls/bound_record.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korva {

BoundRadioGroup::BoundRadioGroup(RecordBinding& binding, std::string fieldName,
                                 const QString& title, const std::array<Choice, 2>& choices,
                                 QWidget* parent)
    : QGroupBox(title, parent), BoundControl(binding, std::move(fieldName)), choices_(choices) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QRadioButton(choices_[i].caption, this);
        buttons_[i] = button;
        layout->addWidget(button);
        button->installEventFilter(this);
        connect(button, &QRadioButton::clicked, this, [this, i] { choose(static_cast<int>(i)); });
    }
    reload();
}

void BoundRadioGroup::reload() {
    showValue(fieldDisplayText());
    pending_.clear();
    clearModified();
}

void BoundRadioGroup::choose(int index) {
    const QString chosen = choices_[static_cast<std::size_t>(index)].value;
    pending_ = chosen;
    userEdited();
    leave(false);
    // Writing the field reloads the group, which forgets the pending value: what is shown now
    // comes from the record. Only a table without the field keeps the click on screen.
    const bool stored = fieldIndex() >= 0 && binding().table().recordCount() > 0;
    showValue(stored ? fieldDisplayText() : chosen);
}

void BoundRadioGroup::showValue(const QString& value) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        QRadioButton* button = buttons_[i];
        const bool checked = choices_[i].value == value;
        // Exclusive buttons cannot all be unchecked; lift the rule while setting them.
        button->setAutoExclusive(false);
        button->setChecked(checked);
        button->setAutoExclusive(true);
    }
    // One Tab stop: the checked choice, or the first one.
    const bool secondChecked = buttons_[1]->isChecked();
    buttons_[0]->setFocusPolicy(secondChecked ? Qt::ClickFocus : Qt::StrongFocus);
    buttons_[1]->setFocusPolicy(secondChecked ? Qt::StrongFocus : Qt::ClickFocus);
    const bool changed = value != shownValue_;
    shownValue_ = value;
    if (changed)
        emit valueChanged(value);
}

bool BoundRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(event)->key())) {
        focusNextChild();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace korva
