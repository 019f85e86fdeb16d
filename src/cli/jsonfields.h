// Field values as the command line writes and reads them: money as exact decimal text with 4
// decimals, dates as ISO text, logicals as true/false, empty fields as null. Numbers are accepted
// for money on input and read through their decimal text, never added up as binary fractions.
#pragma once

#include "cli/jsonwriter.h"

#include "base/money.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QVariant>

class Args;
struct FieldDef;
struct TableDef;
class Database;

// A field's value in memory form (see fieldvalue.h) as JSON.
[[nodiscard]] QJsonValue fieldToJson(const FieldDef &field, const QVariant &value);

// A JSON value given for a field, in memory form; throws std::invalid_argument for a value the
// field cannot hold.
[[nodiscard]] QVariant fieldFromJson(const FieldDef &field, const QJsonValue &value);

// A JSON value given for a text (a code, a remark): a string as it is, a number or a logical as its
// JSON text (account 1000 is the code "1000"). Throws std::invalid_argument for an object or array.
[[nodiscard]] QString textFromJson(const QJsonValue &value);

// One stored row (the table's fields in catalogue order, memory form) as a JSON object in field order.
[[nodiscard]] JsonWriter rowToJson(const TableDef &table, const QVector<QVariant> &values);

// An amount given for a voucher's money field, parsed as the stored field parses it (decimal text
// exactly, a number through its text). A value that is no amount is a bad invocation naming
// `what`; one the field refuses (too many decimals, too large) keeps its own refusal.
[[nodiscard]] Money moneyArg(Database &db, const QJsonValue &value, const QString &what);

// An ISO date given for `what`; anything else is a bad invocation.
[[nodiscard]] QDate dateArg(const QString &text, const QString &what);

// Voucher line numbers given as a JSON array or as words separated by commas ("2,3").
[[nodiscard]] QList<double> lineNumbers(const Args &args, const QString &name);

// One line of a voucher command's "lines": its fields, its line number when given ("item"), and
// how messages name it ("line 2").
struct JsonLine {
    QString what;
    QJsonObject fields;
    std::optional<double> item;
    // A field's text, if given; a value that is no text is a bad invocation naming the line.
    [[nodiscard]] std::optional<QString> field(const char *name) const;
};

// The lines given, each with only the fields known (and "item" only when editing). A field the
// line has not is a bad invocation naming the line, `noun` ("a payment line") and the known fields.
[[nodiscard]] QList<JsonLine> voucherLines(const Args &args, const QStringList &known, bool editing, const QString &noun);
