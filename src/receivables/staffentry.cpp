/*
 * Works the employee file through the data module's taStaff dataset, with the current record as
 * the one acted on. Add proposes a code from the stored table, leaveCode and Save replace a code
 * that is already held with the first free one, and Save posts only after its checks pass. Edit
 * and Delete share one gate that checks the right, then that there is a record, then asks. Every
 * refusal shows its message through the prompter before returning Refused.
 */
#include "receivables/staffentry.h"

#include "books/masterdata.h"
#include "books/masterfilecodes.h"
#include "shell/rights.h"
#include "store/dataset.h"
#include "store/prompter.h"
#include "store/session.h"

namespace {

using Outcome = StaffEntry::Outcome;

// Both series use the same table and field and differ only in length: Proposed feeds proposeCode,
// Free feeds firstFreeCode.
const CodeSeries Proposed{"Staff.db", "StaffCode", "A0001", StaffEntry::ProposeLength};
const CodeSeries Free{"Staff.db", "StaffCode", "A0001", StaffEntry::FreeCodeLength};

Outcome refuse(Prompter &prompter, QStringView key)
{
    prompter.show(Message::byKey(key));
    return Outcome::Refused;
}

bool isBlank(const Dataset &d, QStringView field)
{
    return d.string(field).trimmed().isEmpty();
}

// What Edit and Delete ask first: the command's right, an employee to act on, then the question
// naming its code.
Outcome mayActOnCurrent(MasterData &md, Right right, QStringView question)
{
    // The checks run in order: right first, then an empty file, then the question; the first one
    // that fails ends it with nothing changed.
    if (!rightsGate(md.database(), md.session(), md.prompter(), StaffEntry::Function, right))
        return Outcome::Refused;
    Dataset &s = md.taStaff();
    if (s.isEmpty())
        return refuse(md.prompter(), u"NoRecord");
    if (!md.prompter().confirm(Message::byKey(question).with(s.string(u"StaffCode"))))
        return Outcome::Declined;
    return Outcome::Done;
}

} // namespace

StaffEntry::StaffEntry(MasterData &md) : m_md(md) {}

StaffEntry::~StaffEntry()
{
    try {
        // isEditing covers both insert and edit, so either one is dropped here.
        if (isEditing())
            staff().cancel();
    } catch (...) {
        // Dropping an unsaved record writes nothing; there is nothing to report.
    }
}

Dataset &StaffEntry::staff() const
{
    return m_md.taStaff();
}

bool StaffEntry::isEditing() const
{
    // True in insert as well as in edit; isAdding narrows this to the insert state only.
    return staff().isBeingEntered();
}

bool StaffEntry::isAdding() const
{
    return staff().state() == DatasetState::Insert;
}

QString StaffEntry::proposeCode() const
{
    return ::proposeCode(m_md.database(), Proposed);
}

QString StaffEntry::firstFreeCode(const QString &candidate) const
{
    return ::firstFreeCode(m_md.database(), Free, candidate);
}

Outcome StaffEntry::add()
{
    if (!rightsGate(m_md.database(), m_md.session(), m_md.prompter(), Function, Right::New))
        return Outcome::Refused;
    const QString code = proposeCode();
    Dataset &s = staff();
    // The proposed code and today's date from the session are set as soon as the insert starts, so
    // Save sees them unless the user changes them.
    s.append();
    s.setValue(u"StaffCode", code);
    s.setValue(u"CreateDate", m_md.session().today);
    return Outcome::Done;
}

Outcome StaffEntry::edit()
{
    const Outcome asked = mayActOnCurrent(m_md, Right::Edit, u"EditRecord");
    // The dataset enters edit only when the gate passed; Refused and Declined are passed back with
    // the record untouched.
    if (asked == Outcome::Done)
        staff().edit();
    return asked;
}

void StaffEntry::leaveCode()
{
    Dataset &s = staff();
    const QString code = s.string(u"StaffCode");
    // Runs only for an insert with a non-blank code; an existing employee's code and an empty box
    // are left alone.
    if (!isAdding() || code.trimmed().isEmpty())
        return;
    const QString free = firstFreeCode(code);
    if (free != code)
        s.setValue(u"StaffCode", free);
}

Outcome StaffEntry::save()
{
    Dataset &s = staff();
    Prompter &prompter = m_md.prompter();
    if (isBlank(s, u"StaffCode"))
        return refuse(prompter, u"InputCode");
    // Either name is enough; only when both are blank is the record refused.
    if (isBlank(s, u"CName") && isBlank(s, u"Name"))
        return refuse(prompter, u"InputCName");
    // Sex is Female or Male, as the window's list offers them.
    if (const QString sex = s.string(u"Sex"); !sex.isEmpty() && sex != u"F" && sex != u"M") {
        prompter.show(Message::byKey(u"NotInList", Message::Kind::Warning).with(QStringLiteral("Sex")).with(QStringLiteral("F, M")));
        return Outcome::Refused;
    }
    // The free code is looked up again here because another employee may have been stored under
    // this code since the code box was left.
    if (isAdding()) {
        const QString code = s.string(u"StaffCode");
        const QString free = firstFreeCode(code);
        if (free != code) {
            if (!prompter.confirm(Message::byKey(u"UsedByReplace", Message::Kind::Warning).with(free)))
                return Outcome::Declined;
            s.setValue(u"StaffCode", free);
        }
    }
    // Each refusal and a No return before this line, so the record stays in insert or edit and can
    // be corrected.
    s.post();
    return Outcome::Done;
}

Outcome StaffEntry::cancel()
{
    // With nothing pending there is no question, and the result is Done.
    if (!isEditing())
        return Outcome::Done;
    if (!m_md.prompter().confirm(Message::byKey(u"AbortRecord")))
        return Outcome::Declined;
    staff().cancel();
    return Outcome::Done;
}

Outcome StaffEntry::remove()
{
    const Outcome asked = mayActOnCurrent(m_md, Right::Delete, u"DeleteRecord");
    // The current record, the one whose code the question named, is the one removed.
    if (asked == Outcome::Done)
        staff().remove();
    return asked;
}
