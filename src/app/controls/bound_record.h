#pragma once
// RecordBinding ties a set of data-bound controls to one record set, as a data source does: it
// refreshes the controls when the table reports a change, writes what the user typed into the
// fields when a control is left or the record is about to be posted, and refuses (focus stays,
// one clear message) a text that does not convert to its field's type.

#include "data/record_set.h"
#include "ports/user_prompts.h"

#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace korva {

class BoundControl;

class RecordBinding : public QObject {
    Q_OBJECT

public:
    // `table` and `prompts` must outlive the binding.
    RecordBinding(RecordSet& table, UserPrompts& prompts, QObject* parent = nullptr);
    ~RecordBinding() override;

    RecordSet& table() { return table_; }
    const RecordSet& table() const { return table_; }
    UserPrompts& prompts() { return prompts_; }

    // Writes every control that holds a typed text the field does not have yet; while the record
    // is being edited, also the texts the program put into read-only controls. On a text that
    // does not convert: the message, the focus into that control, and false; fields written
    // before it keep their new values.
    bool updateRecord();
    // updateRecord(), then posts the record when it is being edited. False when a text was
    // refused (nothing is posted).
    bool post();

    // Names the record in messages ("Scenario 2"), so that a refused text says where it was
    // typed: "... for Scenario 2, Purchase Price ($/lb)".
    void setRecordName(std::function<std::string()> name) { recordName_ = std::move(name); }

    // True while the controls are being refreshed after a move to another record or a replaced
    // table, so that handlers of their text changes can wait for the whole record.
    bool isReloading() const { return reloading_; }

    // Used by the controls.
    void attach(BoundControl* control);
    void detach(BoundControl* control);
    // Writes one control's text into its field. On a text that does not convert, reports it
    // (now, or once control returns to the event loop when `deferred`) and returns false.
    bool writeControl(BoundControl& control, bool deferred = false);

signals:
    // After the controls show a whole record anew (a move, a replaced table).
    void recordReloaded();
    // After a field of the current record changed; -1 for a whole-record change.
    void fieldChanged(int field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onDataChange(const DataChange& change);
    // Reloads `control`, or marks it to reload when its window is shown (false).
    bool reloadOrDefer(BoundControl* control);
    void refuse(BoundControl& control, const std::string& message, bool deferred);

    RecordSet& table_;
    UserPrompts& prompts_;
    std::function<std::string()> recordName_;
    RecordSet::ObserverId observer_;
    std::vector<BoundControl*> controls_;
    // Controls whose window was hidden when their field changed.
    std::vector<BoundControl*> stale_;
    bool reloading_ = false;
    // Counts the refusals reported, so that a deferred report of the same refusal is dropped
    // when the refusal was already reported in between.
    int refusalSerial_ = 0;
};

} // namespace korva
