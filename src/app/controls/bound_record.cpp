#include "app/controls/bound_record.h"

#include "app/controls/bound_control.h"
#include "data/input_hints.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <utility>

namespace korva {

RecordBinding::RecordBinding(RecordSet& table, UserPrompts& prompts, QObject* parent)
    : QObject(parent), table_(table), prompts_(prompts) {
    observer_ = table_.addObserver([this](const DataChange& change) { onDataChange(change); });
}

RecordBinding::~RecordBinding() {
    table_.removeObserver(observer_);
    for (BoundControl* control : controls_)
        control->forgetBinding();
}

void RecordBinding::attach(BoundControl* control) {
    controls_.push_back(control);
}

void RecordBinding::detach(BoundControl* control) {
    std::erase(controls_, control);
    std::erase(stale_, control);
}

bool RecordBinding::reloadOrDefer(BoundControl* control) {
    // A window nobody sees shows the record once it is shown again: a run that moves over every
    // record would otherwise flood a screen reader with the hidden window's text changes, and
    // it drops what the user should hear meanwhile.
    QWidget* window = control->widget()->window();
    if (!window->isVisible()) {
        if (std::find(stale_.begin(), stale_.end(), control) == stale_.end())
            stale_.push_back(control);
        window->installEventFilter(this);
        return false;
    }
    control->reload();
    return true;
}

bool RecordBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !stale_.empty()) {
        reloading_ = true;
        const auto stale = std::exchange(stale_, {});
        for (BoundControl* control : stale) {
            if (std::find(controls_.begin(), controls_.end(), control) == controls_.end())
                continue;
            if (control->widget()->window() == watched)
                control->reload();
            else
                stale_.push_back(control);
        }
        reloading_ = false;
        emit recordReloaded();
    }
    return QObject::eventFilter(watched, event);
}

void RecordBinding::onDataChange(const DataChange& change) {
    if (!change.field) {
        reloading_ = true;
        // A control may be destroyed by a handler of another's change; walk over a copy and
        // skip what has gone.
        const auto controls = controls_;
        for (BoundControl* control : controls) {
            if (std::find(controls_.begin(), controls_.end(), control) != controls_.end())
                reloadOrDefer(control);
        }
        reloading_ = false;
        emit recordReloaded();
        emit fieldChanged(-1);
        return;
    }
    const auto controls = controls_;
    for (BoundControl* control : controls) {
        if (std::find(controls_.begin(), controls_.end(), control) != controls_.end() &&
            control->fieldIndex() == *change.field)
            reloadOrDefer(control);
    }
    emit fieldChanged(*change.field);
}

bool RecordBinding::writeControl(BoundControl& control, bool deferred) {
    if (!control.isModified())
        return true;
    const int index = control.fieldIndex();
    if (index < 0 || table_.recordCount() == 0) {
        control.reload();
        return true;
    }
    try {
        table_.field(index).setString(control.pendingText().toStdString());
    } catch (const ConversionError& error) {
        std::string where = recordName_ ? recordName_() : std::string();
        if (const QWidget* widget = control.widget(); widget != nullptr) {
            const std::string name = widget->accessibleName().toStdString();
            where += (where.empty() || name.empty() ? "" : ", ") + name;
        }
        refuse(control,
               RefusedInputMessage(error.what(), where, table_.field(index).type(),
                                   table_.formatSettings()),
               deferred);
        return false;
    } catch (const std::exception& error) {
        refuse(control, error.what(), deferred);
        return false;
    }
    // The field may have held this value already (no change notification): show it in the
    // field's own format all the same.
    control.reload();
    return true;
}

bool RecordBinding::updateRecord() {
    const auto controls = controls_;
    for (BoundControl* control : controls) {
        if (control->isUserEditable() && !writeControl(*control))
            return false;
    }
    if (table_.state() == RecordSet::State::Browse)
        return true;
    for (BoundControl* control : controls_) {
        if (!control->isUserEditable() && !writeControl(*control))
            return false;
    }
    return true;
}

bool RecordBinding::post() {
    if (!updateRecord())
        return false;
    if (table_.state() != RecordSet::State::Browse)
        table_.post();
    return true;
}

void RecordBinding::refuse(BoundControl& control, const std::string& message, bool deferred) {
    const int serial = ++refusalSerial_;
    QPointer<QWidget> widget = control.widget();
    auto report = [this, widget, message] {
        if (widget && widget->isVisible())
            widget->setFocus(Qt::OtherFocusReason);
        prompts_.showMessage("Error", message);
    };
    if (!deferred) {
        report();
        return;
    }
    // The focus is on its way to another control; bring it back once that move is over, unless
    // the same refusal has been reported meanwhile (by a button that wrote the record).
    QTimer::singleShot(0, this, [this, serial, report] {
        if (serial == refusalSerial_)
            report();
    });
}

} // namespace korva
