#include "print/qt/readable_page.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <algorithm>

namespace korva {

namespace {

// A read-only, many-line text to a screen reader: its reader walks it line by line with the
// caret (the reading line), says the line the caret arrives on, and reads it all on request.
class PageText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageText(ReadablePage* page) : QAccessibleWidget(page, QAccessible::EditableText) {}

    ReadablePage* page() const { return static_cast<ReadablePage*>(widget()); }

    // The name and description are the widget's; text(start, end) below is the page's words.
    using QAccessibleWidget::text;

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Nothing is selected on a page.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override { return page()->lineStart(page()->readingLine()); }
    void setCursorPosition(int position) override {
        page()->setReadingLine(page()->lineAt(position));
    }
    QString text(int start, int end) const override {
        const QString& all = page()->text();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(page()->text().size()); }
    QRect characterRect(int offset) const override {
        return page()->lineRect(page()->lineAt(offset));
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int line = 0; line < page()->lineCount(); ++line) {
            if (page()->lineRect(line).contains(point))
                return page()->lineStart(line);
        }
        return -1;
    }
    void scrollToSubstring(int start, int) override { setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

QAccessibleInterface* PageTextFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("korva::ReadablePage") && object != nullptr)
        return new PageText(static_cast<ReadablePage*>(object));
    return nullptr;
}

} // namespace

ReadablePage::ReadablePage(QWidget* parent) : QScrollArea(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(PageTextFactory);
        return true;
    }();
    (void)installed;
}

void ReadablePage::setReading(const QString& name, std::vector<Line> lines) {
    // The same page drawn again (at another zoom, or as the page box is left) keeps the reader's
    // line; another page is read from its first.
    const bool samePage = name == accessibleName() && lines.size() == lines_.size();
    lines_ = std::move(lines);
    starts_.clear();
    text_.clear();
    for (const Line& line : lines_) {
        starts_.push_back(static_cast<int>(text_.size()));
        text_ += line.text + u'\n';
    }
    setAccessibleName(name);
    if (samePage) {
        readingLine_ = std::clamp(readingLine_, 0, std::max(0, lineCount() - 1));
        return;
    }
    readingLine_ = 0;
    // A page turned under the reader's caret is read from its first line. (Said only to the page
    // that has the focus already: a caret moved as the focus arrives would take the place of the
    // focus, which a reader then does not announce.)
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, 0);
        QAccessible::updateAccessibility(&moved);
    }
}

int ReadablePage::lineStart(int line) const {
    if (line < 0 || line >= lineCount())
        return static_cast<int>(text_.size());
    return starts_[static_cast<std::size_t>(line)];
}

int ReadablePage::lineAt(int offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return std::max(0, static_cast<int>(after - starts_.begin()) - 1);
}

QRect ReadablePage::lineRect(int line) const {
    if (line < 0 || line >= lineCount() || picture_ == nullptr)
        return {};
    const Line& at = lines_[static_cast<std::size_t>(line)];
    return QRect(picture_->mapToGlobal(QPoint(0, at.top)), QSize(picture_->width(), at.height));
}

bool ReadablePage::stepLine(int delta) {
    const int line = std::clamp(readingLine_ + delta, 0, std::max(0, lineCount() - 1));
    if (line == readingLine_)
        return false;
    setReadingLine(line);
    return true;
}

void ReadablePage::setReadingLine(int line) {
    if (lineCount() == 0)
        return;
    readingLine_ = std::clamp(line, 0, lineCount() - 1);
    const Line& at = lines_[static_cast<std::size_t>(readingLine_)];
    if (picture_ != nullptr && widget() != nullptr) {
        // The line's whole height in sight, with a line's room around it where the page allows.
        const int middle = picture_->mapTo(widget(), QPoint(0, at.top + at.height / 2)).y();
        ensureVisible(horizontalScrollBar()->value(), middle, 0, at.height / 2 + at.height);
    }
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, lineStart(readingLine_));
        QAccessible::updateAccessibility(&moved);
    }
}

} // namespace korva
