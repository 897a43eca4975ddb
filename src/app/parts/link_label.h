#pragma once
// A text that acts as a link: it shows its hot look while the pointer is over it or while it
// has the keyboard focus, its rest look otherwise; a click, Enter, Space or a screen reader's
// press activates it. The welcome window's links are teal, bold and underlined, blue when hot,
// and the pointer leaving brings the rest look back even while they keep the focus; the input
// window's exchange links (exchange_links.h) are black, and blue and bold when hot.

#include <QColor>
#include <QLabel>

namespace korva {

struct LinkLook {
    QColor rest{0, 128, 128}; // teal
    QColor hot{0, 0, 255};    // blue
    bool boldAtRest = true;
    bool underlined = true;
    // Whether the pointer leaving shows the rest look while the link keeps the focus.
    bool restWhenLeft = true;
};

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr,
                       const LinkLook& look = LinkLook{});

    // The colour it shows now.
    QColor currentColour() const;
    bool isHot() const { return hot_; }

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
    void setHot(bool hot);
    void followPointer();

    LinkLook look_;
    bool hovered_ = false;
    bool hot_ = false;
};

} // namespace korva
