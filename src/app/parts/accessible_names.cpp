#include "app/parts/accessible_names.h"

#include "app/parts/accessible_line_edit.h"
#include "app/parts/link_label.h"
#include "app/parts/named_menu_item.h"
#include "data/spoken_caption.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

namespace korva {

namespace {

QString Spoken(const QString& caption) {
    return QString::fromStdString(SpokenText(caption.toStdString()));
}

// A link label or an exchange link: read as a link, pressed as the pointer clicks it.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(QWidget* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                return Spoken(label->text());
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (auto* link = qobject_cast<LinkLabel*>(widget()))
            link->activate();
    }
};

QAccessibleInterface* KorvaAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QAction"))
        return NamedMenuItemInterface(object);
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // The windows a user works in for long are plain windows to a screen reader, as the main
    // window is. Orca presents a dialog with every caption in it that labels no control, and
    // gathers them again at each focus change (a whole walk of the window over the bus, a third
    // of a second in the input window); a window is presented by its name.
    if (className == QLatin1String("korva::TInputForm") ||
        className == QLatin1String("korva::TChartForm") ||
        className == QLatin1String("korva::MarketingPlansWindow") ||
        className == QLatin1String("korva::RiskDriversWindow"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("QLineEdit"))
        return new AccessibleLineEdit(static_cast<QLineEdit*>(widget));
    if (className == QLatin1String("korva::ChartPicture"))
        return new QAccessibleWidget(widget, QAccessible::Chart);
    if (className == QLatin1String("korva::LinkLabel") ||
        className == QLatin1String("korva::ExchangeLink"))
        return new AccessibleLink(widget);
    return nullptr;
}

// The label whose buddy `widget` is, among its siblings.
const QLabel* BuddyLabel(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr)
        return nullptr;
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == widget)
            return label;
    }
    return nullptr;
}

} // namespace

QString SpokenName(const QStringList& captions) {
    std::vector<std::string> texts;
    for (const QString& caption : captions)
        texts.push_back(caption.toStdString());
    return QString::fromStdString(
        SpokenCaption(std::vector<std::string_view>(texts.begin(), texts.end())));
}

void NameControlsFromCaptions(QWidget* root) {
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->accessibleName().isEmpty())
            continue;
        if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (!button->text().isEmpty())
                widget->setAccessibleName(Spoken(button->text()));
        } else if (const QLabel* label = BuddyLabel(widget)) {
            widget->setAccessibleName(Spoken(label->text()));
        }
    }
    // After the boxes have their names: the edit of an editable box is read as the box, and the
    // box is labelled by its name (a label that is never shown, so no caption changes).
    for (QWidget* widget : widgets) {
        auto* box = qobject_cast<QComboBox*>(widget);
        if (box == nullptr || box->accessibleName().isEmpty())
            continue;
        if (box->lineEdit() != nullptr && box->lineEdit()->accessibleName().isEmpty())
            box->lineEdit()->setAccessibleName(box->accessibleName());
        if (BuddyLabel(box) == nullptr && box->parentWidget() != nullptr) {
            auto* label = new QLabel(box->accessibleName(), box->parentWidget());
            label->setBuddy(box);
            label->hide();
        }
    }
}

void DescribeShortcut(QAbstractButton* button, const QKeySequence& shortcut) {
    const QString hint = button->toolTip().trimmed();
    const QString key = shortcut.toString(QKeySequence::NativeText);
    // The hint names the key, as menus and tool buttons of this desktop do.
    button->setToolTip(hint.isEmpty() ? key : hint + QStringLiteral(" (") + key + u')');
    QString description = hint;
    if (!description.isEmpty() && !description.endsWith(u'.'))
        description += u'.';
    if (!description.isEmpty())
        description += u' ';
    button->setAccessibleDescription(description + QStringLiteral("Shortcut: ") + key);
}

void InstallAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(KorvaAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace korva
