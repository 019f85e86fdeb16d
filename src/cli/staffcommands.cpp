// The employee (salesman) file: staff list|add|edit|delete, through the same procedure as the
// "Salesman File" window and behind the same rights (function 23200). An employee is added as in
// the window: "&Add" proposes the next code, the fields are filled, "&Save" checks and stores; a
// code another employee holds by then is not replaced silently: "UsedByReplace" offers the first
// free code (Yes unless --assume-no), and the result names the code stored.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/jsonfields.h"
#include "cli/refusal.h"
#include "books/masterdata.h"
#include "receivables/staffentry.h"
#include "store/dataset.h"

namespace {

using Outcome = StaffEntry::Outcome;

// The fields the window shows after the code, each set by the option of its name in lower case.
const QStringList &staffFields()
{
    static const QStringList fields{
        QStringLiteral("CreateDate"), QStringLiteral("CName"), QStringLiteral("Name"),   QStringLiteral("Sex"),
        QStringLiteral("ID"),         QStringLiteral("PassportNo"), QStringLiteral("Birthday"), QStringLiteral("Add1"),
        QStringLiteral("Add2"),       QStringLiteral("Add3"),  QStringLiteral("Tel"),    QStringLiteral("Fax"),
        QStringLiteral("Pager"),      QStringLiteral("Mobile"), QStringLiteral("EMail")};
    return fields;
}

void setFields(Dataset &staff, const Args &args)
{
    for (const QString &field : staffFields()) {
        const QString arg = field.toLower();
        if (!args.has(arg))
            continue;
        const QVariant value = fieldFromJson(staff.table().field(field), args.fields().value(arg));
        // The window's drop-down offers Female and Male only.
        if (field == u"Sex" && !value.isNull() && value.toString() != u"F" && value.toString() != u"M")
            badUsage(QStringLiteral("--sex takes F (female) or M (male), not \"%1\"").arg(value.toString()));
        staff.setValue(field, value);
    }
}

QString staffLine(const Dataset &s)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(s.string(u"StaffCode"), -20)
        .arg(s.string(u"Name"), -30)
        .arg(s.string(u"CName"), -12)
        .arg(s.string(u"Tel"))
        .trimmed();
}

Output staffResult(const Dataset &staff, const QString &text)
{
    Output out;
    out.fields.set(QStringLiteral("code"), staff.string(u"StaffCode"))
        .set(QStringLiteral("employee"), rowToJson(staff.table(), staff.values()));
    out.text = text + u'\n' + staffLine(staff);
    return out;
}

// Makes the employee of the code current; "NoRecord" when there is none.
void findEmployee(CliContext &ctx, Dataset &staff, const QString &code)
{
    if (!staff.findKey({code}))
        refuseWith(ctx, Message::byKey(u"NoRecord"));
}

Output listStaff(CliContext &ctx, const Args &)
{
    requireReadRight(ctx, StaffEntry::Function);
    Dataset staff(ctx.books(), u"Staff.db");
    staff.open();
    QList<JsonWriter> rows;
    QStringList lines;
    for (bool ok = staff.first(); ok; ok = staff.next()) {
        rows << rowToJson(staff.table(), staff.values());
        lines << staffLine(staff);
    }
    Output out;
    out.fields.set(QStringLiteral("count"), int(rows.size())).set(QStringLiteral("employees"), rows);
    out.text = lines.join(u'\n');
    return out;
}

Output addStaff(CliContext &ctx, const Args &args)
{
    requireReadRight(ctx, StaffEntry::Function);
    StaffEntry entry(ctx.masterData());
    requireDone(ctx, entry.add());
    if (args.has(QStringLiteral("code")))
        entry.staff().setValue(u"StaffCode", args.string(QStringLiteral("code")));
    setFields(entry.staff(), args);
    requireDone(ctx, entry.save());
    return staffResult(entry.staff(), QStringLiteral("Employee %1 added.").arg(entry.staff().string(u"StaffCode")));
}

Output editStaff(CliContext &ctx, const Args &args)
{
    requireReadRight(ctx, StaffEntry::Function);
    StaffEntry entry(ctx.masterData());
    findEmployee(ctx, entry.staff(), args.required(QStringLiteral("code")));
    requireDone(ctx, entry.edit());
    setFields(entry.staff(), args);
    requireDone(ctx, entry.save());
    return staffResult(entry.staff(), QStringLiteral("Employee %1 changed.").arg(entry.staff().string(u"StaffCode")));
}

Output deleteStaff(CliContext &ctx, const Args &args)
{
    requireReadRight(ctx, StaffEntry::Function);
    StaffEntry entry(ctx.masterData());
    const QString code = args.required(QStringLiteral("code"));
    findEmployee(ctx, entry.staff(), code);
    requireDone(ctx, entry.remove());
    Output out;
    out.fields.set(QStringLiteral("code"), code);
    out.text = QStringLiteral("Employee %1 deleted.").arg(code);
    return out;
}

void addStaffCommands(CommandTable &table)
{
    QVector<Param> fields;
    for (const QString &field : staffFields()) {
        const bool date = field == u"CreateDate" || field == u"Birthday";
        fields.append({field.toLower(), Param::Kind::Value, date ? QStringLiteral("YYYY-MM-DD") : QStringLiteral("TEXT"),
                       false,
                       field == u"Sex" ? QStringLiteral("F (female) or M (male)")
                                       : QStringLiteral("the field %1%2").arg(field, field == u"CreateDate"
                                                                                         ? QStringLiteral(" (default today)")
                                                                                         : QString())});
    }
    const Param code{QStringLiteral("code"), Param::Kind::Positional, QStringLiteral("CODE"), true,
                     QStringLiteral("the employee code")};

    table.add({QStringLiteral("staff.list"),
               QStringLiteral("The employees in code order: code, English and Chinese name, telephone."), {}, true, {},
               listStaff});
    table.add({QStringLiteral("staff.add"),
               QStringLiteral("Add an employee; a Chinese or an English name is needed (\"InputCName\")."),
               QVector<Param>{{QStringLiteral("code"), Param::Kind::Positional, QStringLiteral("CODE"), false,
                               QStringLiteral("the code, up to 20 characters; default the code after the highest")}} +
                   fields,
               true,
               QStringLiteral("A code another employee holds asks \"UsedByReplace\" with the first free code; Yes stores\n"
                              "the employee under it, No (--assume-no) stores nothing."),
               addStaff});
    table.add({QStringLiteral("staff.edit"), QStringLiteral("Change an employee after the question \"EditRecord\"."),
               QVector<Param>{code} + fields, true, {}, editStaff});
    table.add({QStringLiteral("staff.delete"), QStringLiteral("Delete an employee after the question \"DeleteRecord\"."),
               {code}, true, {}, deleteStaff});
}

const CommandGroup registered(addStaffCommands);

} // namespace
