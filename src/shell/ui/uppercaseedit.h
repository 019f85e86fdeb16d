// A line edit for user IDs and passwords: what is typed turns to upper case at once.
#pragma once

#include <QLineEdit>

class UpperCaseEdit : public QLineEdit {
public:
    explicit UpperCaseEdit(int maxLength, QWidget *parent = nullptr) : QLineEdit(parent)
    {
        setMaxLength(maxLength);
        connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
            const int pos = cursorPosition();
            setText(t.toUpper());
            setCursorPosition(pos);
        });
    }
};
