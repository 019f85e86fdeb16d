// The shell state every rule reads: who is logged on, where the data lives, how many periods
// the year has, and the program-wide flags. One object, handed to the data module, procedures
// and windows; no globals, so tests and the command line can set "today".
#pragma once

#include "base/language.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QString>
#include <optional>

struct Session {
    QString currentUserId;      // the logged-on user, upper case
    QString dataFolderPath;
    int periodCount = 12;       // rows of the period table; 12 while it is empty
    bool systemUpdating = false; // the program itself is editing the company record
    bool reposting = false;      // the program re-posts voucher lines itself
    Language language = Language::English;
    QDate today = QDate::currentDate();
    // The moment record stamps take while a voucher is entered: one reading of the clock for
    // every record the voucher writes. Unset: the clock's time at each stamp.
    std::optional<QDateTime> stampTime;
};
