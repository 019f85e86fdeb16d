// Tables shipped in the program folder as text: the header names the fields, cells are typed
// by the catalogue, escapes restore tabs, line breaks and backslashes; the shipped files read.
#include "store/programtable.h"

#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Checks parseProgramTable and readProgramTable for tab-separated tables that live in the program
// folder. The header row picks which fields appear and in what order. Cells are typed by the
// catalogue and returned in catalogue order, with absent fields empty. Malformed input must throw
// ProgramTableError whose message starts with the line number. definitions gives Function.db four
// fields, one of which, Price, the first sample never supplies.
const char *const definitions = R"(
table Function.db  program
  field Name   String(60)
  field FID    Integer
  field GL     Logical
  field Price  Money
)";

class ProgramTable : public ::testing::Test {
protected:
    // catalogue is declared before table, so it is built first and owns the TableDef that table
    // refers to; the lookup is assumed to succeed.
    ProgramTable() : catalogue(Catalogue::parse(definitions)), table(*catalogue->findInProgramFolder(u"Function.db")) {}
    std::shared_ptr<const Catalogue> catalogue;
    const TableDef &table;
};

} // namespace

TEST_F(ProgramTable, CellsAreTypedByTheCatalogueInItsFieldOrder)
{
    // The header order FID, GL, Name differs from the catalogue order. CRLF and LF both end lines,
    // the blank line yields no row, and the last line gives three empty cells.
    const auto rows = parseProgramTable(table, QStringLiteral("FID\tGL\tName\r\n"
                                                              "10000\tTrue\tTransfer\\tVoucher\r\n"
                                                              "\n"
                                                              "20000\tfalse\tA\\\\B\\nC\n"
                                                              "\t\t\n"));
    ASSERT_EQ(rows.size(), 3);
    // Values come back in catalogue order: Name, FID, GL, and an empty Price.
    EXPECT_EQ(rows[0], (FieldValues{"Transfer\tVoucher", 10000LL, true, QVariant()}));
    EXPECT_EQ(rows[1], (FieldValues{"A\\B\nC", 20000LL, false, QVariant()}));
    EXPECT_EQ(rows[2], FieldValues(4)); // empty cells are empty fields
    // A header with no data lines gives no rows.
    EXPECT_TRUE(parseProgramTable(table, QStringLiteral("FID\n")).isEmpty());
}

TEST_F(ProgramTable, MalformedFilesAreRefusedNamingTheLine)
{
    struct Case {
        const char *text, *error;
    } const cases[] = {
        {"", "line 1: no header"},
        {"FID\tColour\n", "line 1: Function.db has no field \"Colour\""},
        {"FID\tfid\n", "line 1: field \"fid\" named twice"},
        {"FID\tName\n1\tA\n2\n", "line 3: 1 cells where the header names 2"},
        {"FID\tName\n1\tA\tB\n", "line 2: 3 cells where the header names 2"},
        {"FID\n12x\n", "line 2, field FID"},
        {"Price\n1.2.3\n", "line 2, field Price"},
        {"GL\nmaybe\n", "line 2, field GL"},
        {"Name\nC:\\data\n", "line 2: unknown escape \"\\d\""},
        {"Name\nC:\\\n", "line 2: a backslash ends the line"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Any other exception type escapes and fails the test, and a parse that returns falls
        // through to ADD_FAILURE.
        try {
            (void)parseProgramTable(table, QString::fromUtf8(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const ProgramTableError &e) {
            // Only the prefix is compared, so the message may add detail after it.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.error))) << e.what();
        }
    }
}

TEST(ShippedProgramTables, FunctionListNamesEveryFunctionOnceInThreeLanguages)
{
    const auto catalogue = Catalogue::load(TempBooks::shippedDefinitionFile());
    const TableDef &t = *catalogue->findInProgramFolder(u"Function.db");
    // The file name is matched regardless of case.
    const auto rows = readProgramTable(*catalogue, u"function.DB");
    QSet<qint64> ids;
    for (const FieldValues &r : rows) {
        const qint64 fid = r[t.fieldIndex(u"FID")].toLongLong();
        SCOPED_TRACE(fid);
        // Each FID must have five digits and appear only once.
        EXPECT_TRUE(fid >= 10000 && fid <= 99999); // five digits
        EXPECT_FALSE(ids.contains(fid));
        ids << fid;
        EXPECT_TRUE(r[t.fieldIndex(u"GL")].toBool()); // every one is a function of this program
        const QString cName = r[t.fieldIndex(u"CName")].toString(), gName = r[t.fieldIndex(u"GName")].toString();
        EXPECT_FALSE(r[t.fieldIndex(u"Name")].toString().isEmpty());
        EXPECT_FALSE(cName.isEmpty());
        // CName and GName must differ on every row.
        EXPECT_NE(cName, gName); // traditional and simplified script
    }
    // The voucher, file, report and utility commands all have their function.
    for (qint64 fid : {10000, 10200, 15000, 23150, 28000, 28100, 29000, 33000, 44500, 53000, 88000, 90000, 97000})
        EXPECT_TRUE(ids.contains(fid)) << fid;
}

TEST(ShippedProgramTables, DefaultChartReads)
{
    const auto catalogue = Catalogue::load(TempBooks::shippedDefinitionFile());
    EXPECT_FALSE(readProgramTable(*catalogue, u"ACCHART.DB").isEmpty());
    // A name that differs by more than case is refused with ProgramTableError.
    EXPECT_THROW((void)readProgramTable(*catalogue, u"acchart.db2"), ProgramTableError);
}
