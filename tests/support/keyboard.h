// Keys for window tests, pressed where the keyboard's would go: to the control that has the
// focus. Only for tests/ui (it needs QtWidgets and QtTest).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

inline QWidget *focused()
{
    return QApplication::focusWidget();
}

inline void type(const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(focused(), c.toLatin1());
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

// One grid cell (or field) after the other: each text is typed and left with Enter; an empty text
// only moves on.
inline void cells(const QStringList &texts)
{
    for (const QString &t : texts) {
        type(t);
        press(Qt::Key_Return);
    }
}

// A button's mnemonic (Alt+S for "&Save"), pressed where the focus is; an enabled button
// answers when its animated click is over.
inline void mnemonic(QWidget *form, const char *button)
{
    auto *b = form->findChild<QAbstractButton *>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    const QKeyCombination keys = QKeySequence::mnemonic(b->text())[0];
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    QTest::keyClick(focused(), keys.key(), keys.keyboardModifiers());
    if (b->isEnabled()) {
        EXPECT_TRUE(clicked.wait(2000)) << button;
    }
}
