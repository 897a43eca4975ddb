/*
 * Builds a column of logo, buttons and second logo from top to bottom, in the order of the calls.
 * The widgets belong to the panel and the panel to its owner, so the SidePanel object is only a
 * builder and may go once `finish` has returned the frame. `finish` comes last: a button added
 * later would land below the foot logo.
 */
#include "app/parts/side_panel.h"

#include "app/desktop/pictures.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva {

namespace {

QLabel* MakeLogo(QWidget* parent, const char* name, int width) {
    auto* label = new QLabel(parent);
    const QPixmap pixmap = ProgramPicture(name);
    // Without a picture the label stays empty but is still returned, so the column is built the
    // same way.
    if (!pixmap.isNull()) {
        label->setPixmap(pixmap.scaledToWidth(width, Qt::SmoothTransformation));
    }
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

SidePanel::SidePanel(QWidget* owner) : panel_(new QFrame(owner)), column_(new QVBoxLayout(panel_)) {
    panel_->setObjectName(QStringLiteral("PanelLeft"));
    panel_->setFrameShape(QFrame::StyledPanel);
    // Less the margins of 6 on both sides, 128 remain for the frame's line and the logo of 126.
    panel_->setFixedWidth(140);
    column_->setContentsMargins(6, 8, 6, 8);
    column_->setSpacing(8);
    column_->addWidget(MakeLogo(panel_, picture::ProgramLogo, 126));
    column_->addSpacing(12);
}

QPushButton* SidePanel::addButton(const char* objectName, const QString& text,
                                  const QString& hint) {
    QPushButton* button = MakeWindowButton(panel_, objectName, text, hint);
    column_->addWidget(button);
    return button;
}

QFrame* SidePanel::finish() {
    column_->addStretch(1);
    column_->addWidget(MakeLogo(panel_, picture::MakerLogo, 120));
    return panel_;
}

QFrame* MakeReportWindowPanel(QWidget* owner, const ReportWindowButtons& buttons) {
    SidePanel panel(owner);
    // The action is copied into the connection, so `buttons` need not outlive this call. With
    // `owner` as context, the connection ends when the owner is destroyed. An unset action makes
    // the click do nothing.
    const auto onClick = [owner](QPushButton* button, const std::function<void()>& action) {
        QObject::connect(button, &QPushButton::clicked, owner, [action] {
            if (action) {
                action();
            }
        });
    };
    onClick(panel.addButton("BitBtnClose", QStringLiteral("&Close"),
                            QStringLiteral("Close the current form")),
            buttons.close);
    QPushButton* print = panel.addButton("BitBtnPrint", buttons.printText, buttons.printHint);
    ColourButtonText(print, QColor(0x00, 0x80, 0x80));
    // Replaces the 32 set by MakeWindowButton, as the caption may run over several lines
    // ("Print\nRisk\nDrivers" has three).
    print->setMinimumHeight(64);
    onClick(print, buttons.print);
    onClick(panel.addButton("BitBtnExport", QStringLiteral("Export CSV"), buttons.exportHint),
            buttons.exportCsv);
    QPushButton* guide = panel.addButton("BitBtnUserGuide", QStringLiteral("User Guide"),
                                         QStringLiteral("Open the user guide"));
    ColourButtonText(guide, QColor(0x80, 0x00, 0x80));
    onClick(guide, buttons.userGuide);
    return panel.finish();
}

QPushButton* MakeWindowButton(QWidget* parent, const char* objectName, const QString& text,
                              const QString& hint) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(hint);
    // In a dialog, Qt makes push buttons auto-default, and Enter would then press one; both flags
    // are cleared to prevent that.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setMinimumHeight(32);
    return button;
}

void ColourButtonText(QPushButton* button, const QColor& colour) {
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    // The name is in the form "#008080", which style sheets accept. This replaces any style sheet
    // the button already had.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(colour.name()));
}

} // namespace korva
