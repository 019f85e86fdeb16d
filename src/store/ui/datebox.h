// A date box typed as day/month/year, the way a bookkeeper types a date: "14/12/2026",
// "14122026" and "4/7/2026" all read as meant, also when typed over a selection (the whole date
// after Ctrl+A, or part of it chosen with the mouse): the typing starts at the part where the
// selection begins. A separator goes on to the next part and never out of the box; one Tab
// leaves it, as from every other field. Coming in by keyboard (or back from a message box) the
// day is selected, so a date typed replaces the one shown. A box showing no date (a special
// value text at the minimum date) takes a typed date too.
#pragma once

#include <QDateEdit>

class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void startAtSelection();

    bool m_movedOn = false; // a digit just filled a part and moved to the next
};
