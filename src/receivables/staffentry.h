// The employee (salesman) file as its window works it, for the window and the command line
// alike: Add proposes the next code, Save checks the code and the names and, for a new employee
// whose code is stored by now, offers the first free one. Each command passes its rights gate
// (function 23200, the table has no rule of its own) and asks its confirmation; every refusal has
// told the user why through the prompter. The record is the current one of the data module's
// taStaff.
#pragma once

#include "receivables/referencefiles.h"

#include <QString>

class Dataset;
class MasterData;

class StaffEntry {
public:
    using Outcome = referencefiles::Outcome;
    static constexpr int Function = 23200;
    static constexpr int ProposeLength = 15; // the code Add proposes
    static constexpr int FreeCodeLength = 20; // the search for a free code

    explicit StaffEntry(MasterData &md);
    // An employee still being added or edited is dropped.
    ~StaffEntry();
    StaffEntry(const StaffEntry &) = delete;
    StaffEntry &operator=(const StaffEntry &) = delete;

    [[nodiscard]] Dataset &staff() const;
    [[nodiscard]] bool isEditing() const;
    [[nodiscard]] bool isAdding() const;

    // The code Add proposes: "A0001" for an empty file, else the highest code advanced once.
    [[nodiscard]] QString proposeCode() const;
    // The first code from the candidate on that no stored employee holds.
    [[nodiscard]] QString firstFreeCode(const QString &candidate) const;

    // "&Add" (New right): a new employee under the proposed code, created today.
    Outcome add();
    // "&Edit" of the current employee (Edit right): "NoRecord" on an empty file, then the
    // question "EditRecord" with the code.
    Outcome edit();
    // The code box of a new employee left: a code another employee holds silently becomes the
    // first free one.
    void leaveCode();
    // "&Save": an empty code ("InputCode"), then both names empty ("InputCName") store nothing.
    // A new employee whose code is stored by now is offered the first free code with
    // "UsedByReplace"; Yes stores under it, No (Declined) stores nothing. The record stays in
    // insert or edit whenever nothing was stored.
    Outcome save();
    // "&Cancel": the question "AbortRecord"; Yes drops the insert or edit.
    Outcome cancel();
    // "&Delete" of the current employee (Delete right): "NoRecord" on an empty file, then the
    // question "DeleteRecord" with the code. Customers and vendors naming the employee are not
    // looked at.
    Outcome remove();

private:
    MasterData &m_md;
};
