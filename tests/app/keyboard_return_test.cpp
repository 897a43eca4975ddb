// The window that opened a dialog has the keyboard again when the dialog closes, even when the
// window manager activates nothing.
#include "app/parts/keyboard_return.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korva;

TEST(KeyboardReturnTest, TheOpenerHasTheKeyboardAgainAfterItsDialog) {
    QWidget opener;
    opener.show();
    QApplication::setActiveWindow(&opener);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));

    QDialog dialog(&opener);
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.accept();
        // The window manager takes the dialog down and activates no window.
        QApplication::setActiveWindow(nullptr);
    });
    ExecGivingKeyboardBack(dialog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opener; }, 1000));

    // A dialog opened meanwhile keeps the keyboard.
    QDialog next(&opener);
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    QTimer::singleShot(20, &next, [&next] {
        QApplication::setActiveWindow(&next);
        QTest::qWait(400);
        EXPECT_EQ(QApplication::activeWindow(), &next);
        next.accept();
    });
    ExecGivingKeyboardBack(dialog);
    next.exec();
}
