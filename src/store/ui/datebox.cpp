#include "store/ui/datebox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <utility>

DateBox::DateBox(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

bool DateBox::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

void DateBox::focusInEvent(QFocusEvent *e)
{
    QDateEdit::focusInEvent(e);
    m_movedOn = false;
    if (e->reason() != Qt::MouseFocusReason && e->reason() != Qt::PopupFocusReason && !isReadOnly())
        setSelectedSection(sectionAt(0));
}

void DateBox::keyPressEvent(QKeyEvent *e)
{
    const QString typed = e->text();
    const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (plain && (typed == u"/" || typed == u"." || typed == u"-")) {
        // Either the part is filled and the cursor already in the next one, or it goes there
        // now; after the year a separator has nowhere to go.
        if (!std::exchange(m_movedOn, false) && currentSectionIndex() < sectionCount() - 1)
            QDateEdit::focusNextPrevChild(true);
        return;
    }
    const bool digit = plain && typed.size() == 1 && typed[0].isDigit();
    if (digit && !isReadOnly() && date() == minimumDate() && !specialValueText().isEmpty()) {
        // A blank box has no parts to type into: it shows today's date until the typing replaces it.
        setDate(QDate::currentDate());
        setSelectedSection(DaySection);
    } else if (digit && !isReadOnly()) {
        startAtSelection();
    }
    const int part = currentSectionIndex();
    QDateEdit::keyPressEvent(e);
    m_movedOn = digit && currentSectionIndex() != part;
}

// A selection of more than the current part would take the typed digit as the whole date and
// throw it away: the typing starts at the part where the selection begins instead.
void DateBox::startAtSelection()
{
    const QLineEdit *line = lineEdit();
    if (!line->hasSelectedText())
        return;
    // The separators up to the selection's first character and that character itself: a
    // selection beginning on a separator begins with the part after it.
    const QString upTo = line->text().left(line->selectionStart() + 1);
    const auto separators = std::count_if(upTo.begin(), upTo.end(), [](QChar c) { return !c.isDigit() && !c.isSpace(); });
    setSelectedSection(sectionAt(std::min(int(separators), sectionCount() - 1)));
}
