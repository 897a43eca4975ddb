#pragma once
// The part every data-bound control shares: the field it shows (by name, so that a table whose
// fields were replaced by an opened file is followed), whether it holds a text the field does not
// have yet, and the moves of the record into edit state when the user changes it.

#include "data/record_set.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <string>

class QWidget;

namespace korva {

class RecordBinding;

class BoundControl {
public:
    BoundControl(RecordBinding& binding, std::string fieldName);
    virtual ~BoundControl();
    BoundControl(const BoundControl&) = delete;
    BoundControl& operator=(const BoundControl&) = delete;

    const std::string& fieldName() const { return fieldName_; }
    RecordBinding& binding() { return *binding_; }
    // The binding is going away before the control (the window's members are destroyed before
    // its child widgets): the control shows what it shows and writes nothing from now on.
    void forgetBinding() { binding_ = nullptr; }
    // The field's position in the table now; -1 when the table has no such field.
    int fieldIndex() const;

    virtual QWidget* widget() = 0;
    // Shows the field of the current record (with its display format) and forgets a typed text.
    virtual void reload() = 0;
    // The text to write into the field.
    virtual QString pendingText() const = 0;
    // False for controls the user never changes (read-only edits, labels).
    virtual bool isUserEditable() const = 0;

    // True when the control shows a text that is not yet in the field.
    bool isModified() const { return modified_; }

protected:
    // The text the control shows for the current record ("" for null or a missing field).
    QString fieldDisplayText() const;
    // The user changed the control: the record goes into edit state and the text is pending.
    void userEdited();
    // The program put a text into the control; it is written when the record is posted.
    void programEdited() { modified_ = true; }
    void clearModified() { modified_ = false; }
    // Leaving the control: writes the pending text. False when it was refused; the message is
    // shown now (`deferred` false) or once the event loop runs, and the focus returns here.
    bool leave(bool deferred);

private:
    RecordBinding* binding_;
    std::string fieldName_;
    bool modified_ = false;
};

// Paints a control's background (the base of edits, the window of labels and panels) in all
// states, enabled or not.
void SetBackgroundColour(QWidget* widget, const QColor& colour);
void SetTextColour(QWidget* widget, const QColor& colour);
// The colour the control's background is painted in now.
QColor BackgroundColour(const QWidget* widget);

// Enter and Return (keypad or main keyboard) without a modifier other than keypad.
bool IsEnterKey(int key);

// Answers a tooltip request on a control that shows `text` in `available` pixels: a text cut off
// there shows in full at the pointer, any other text shows no tooltip.
void ShowCutOffText(QWidget* widget, const QPoint& globalPos, const QString& text, int available);

} // namespace korva
