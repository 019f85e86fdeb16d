// The command row of a record window: the navigator arrows over its dataset (first, prior, next,
// last) and the Add, Edit, Delete, Cancel, Save and Exit buttons, captioned "<form>.BitBtnAdd" ...
// and hinted "<form>.First.Hint" ... in the window's language. While a record is being entered
// only Cancel and Save can be pressed. The search list is set up here too.
#pragma once

#include "store/ui/windowcontrols.h"

class LookupDialog;
class UiTexts;

struct RecordCommands {
    RecordCommands(UiTexts &texts, const QString &form, Dataset &dataset, QWidget *window);

    // The arrows, then the commands, Exit apart at the right end.
    [[nodiscard]] QHBoxLayout *row() const;
    void setEntering(bool entering) const;

    Navigator navigator;
    QPushButton *add, *edit, *remove, *cancel, *save, *exit;
};

// The search list of a record window: named, titled as the window, its find label and buttons
// in the window's language.
void setUpSearchList(LookupDialog &list, const char *name, const QWidget *window, UiTexts &texts);
