#pragma once
// A text that acts as a link: teal, bold and underlined; blue while the pointer is over it or
// while it has the keyboard focus (until the pointer leaves it); a click, Enter or Space
// activates it.

#include <QLabel>

namespace korva {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // The colour it shows now (teal at rest, blue when pointed at).
    QColor currentColour() const;

    // What a click does (also Enter, Space and a screen reader's press).
    void activate();

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setColour(const QColor& colour);
    void followPointer();

    bool hovered_ = false;
};

} // namespace korva
