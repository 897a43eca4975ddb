#pragma once
// ReadablePage: the scroll box a previewed page is shown in, read by a screen reader as a
// read-only text of the page's words, line by line in reading order. With the focus on it, Up
// and Down move the reading line (the line a screen reader says) and keep it in sight.

#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <vector>

namespace korva {

class ReadablePage : public QScrollArea {
    Q_OBJECT
public:
    // A line of the page's words, where it lies on the page's picture.
    struct Line {
        int top = 0;
        int height = 0;
        QString text;
    };

    explicit ReadablePage(QWidget* parent = nullptr);

    // The picture of the page, inside the scrolled widget; the lines' places are on it.
    void setPicture(QWidget* picture) { picture_ = picture; }
    // The page shown now, named `name` ("Page 2 of 3"). Another page is read from its first
    // line; the same page drawn again keeps the line.
    void setReading(const QString& name, std::vector<Line> lines);

    // The lines' texts, one per line and each ended by a line break.
    const QString& text() const { return text_; }
    int readingLine() const { return readingLine_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Where line `line` starts in text(); the line a text offset falls on.
    int lineStart(int line) const;
    int lineAt(int offset) const;
    // The line's place on the screen (for a reader's highlight and its mouse review).
    QRect lineRect(int line) const;

    // Moves the reading line by `delta` lines (kept on the page), brings it into sight and tells
    // a screen reader; false when it stays where it was.
    bool stepLine(int delta);
    void setReadingLine(int line);

private:
    std::vector<Line> lines_;
    std::vector<int> starts_;
    QString text_;
    QWidget* picture_ = nullptr;
    int readingLine_ = 0;
};

} // namespace korva
