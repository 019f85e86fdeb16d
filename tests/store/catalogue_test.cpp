// The shipped table definitions and the definition-file reader.
#include "store/catalogue.h"
#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>

// Loads the shipped definition file with Catalogue::load, or parses inline text with
// Catalogue::parse, then looks tables and fields up by name. Table names match without regard to
// case and with or without the .DB suffix. find returns null for an unknown name, while table
// throws CatalogueError. A separate lookup reaches program-folder tables that share a name with
// data-folder ones. The parser rejects malformed text with a message that names the fault or its
// line. The delta test pins exactly which fields are flagged as deltas.
TEST(Catalogue, ShippedDefinitionsResolveNamesCaseInsensitively)
{
    const auto cat = Catalogue::load(TempBooks::shippedDefinitionFile());
    ASSERT_TRUE(cat);
    for (const char *name : {"ARUNPAY.DB", "Arunpay.DB", "ArUnpay", "arunpay"})
        ASSERT_NE(cat->find(QString::fromLatin1(name)), nullptr) << name;
    // Every spelling resolves to the same definition object, not to equal copies.
    EXPECT_EQ(cat->find(u"ARUNPAY.DB"), cat->find(u"ArUnpay"));
    // sqlName keeps the case from the definition file, whatever case was used in the lookup.
    EXPECT_EQ(cat->table(u"ArUnpay").sqlName, "Arunpay");
    // The default chart of the program folder shares its name with the chart of the data folder.
    ASSERT_NE(cat->findInProgramFolder(u"ACCHART.DB"), nullptr);
    // There are two ACCHART tables: find returns the data-folder one, and findInProgramFolder
    // returns a different one.
    EXPECT_NE(cat->findInProgramFolder(u"ACCHART.DB"), cat->find(u"acchart.db"));
    EXPECT_FALSE(cat->find(u"acchart.db")->inProgramFolder);
    EXPECT_EQ(cat->find(u"NoSuchTable"), nullptr);
    EXPECT_THROW((void)cat->table(u"NoSuchTable"), CatalogueError);
}

TEST(Catalogue, OnlyBalanceLikeFieldsApplyAsDeltas)
{
    const auto cat = Catalogue::load(TempBooks::shippedDefinitionFile());
    ASSERT_TRUE(cat);
    QStringList deltas;
    for (const TableDef &t : cat->tables())
        for (const FieldDef &f : t.fields)
            if (f.delta)
                deltas << t.sqlName.toLower() + u'.' + f.name;
    // The names are sorted, so the comparison does not depend on the order of the definition file.
    deltas.sort();
    EXPECT_EQ(deltas.join(u' '), "acbal.CurrentBal acbal.YTDBal acchart.CurrentBal apunpay.ForPaid apunpay.Paid "
                                 "arunpay.ForPaid arunpay.Paid client.CurrentBal vendor.CurrentBal");
}

TEST(Catalogue, TablesTheRulesNeedAreDescribed)
{
    const auto cat = Catalogue::load(TempBooks::shippedDefinitionFile());
    ASSERT_TRUE(cat);
    for (const char *name : {"systemno.DB", "company.db", "period.db", "acchart.db", "ACBal.db", "AcDef.db", "gl.db",
                             "glitem.db", "Jnl.db", "IV.db", "IVItem.DB", "EV.db", "EVItem.DB", "NUser.db",
                             "NRight.db", "client.DB", "vendor.DB", "Arunpay.DB", "ApUnpay.db", "SRItem", "VRItem",
                             "So", "SoItem", "Po", "POItem", "DN", "DNItem", "LastPric", "VLastPri", "StockAdj", "GR",
                             "GRItem", "User", "Right", "Stockjnl.DB", "Stock"})
        EXPECT_NE(cat->find(QString::fromLatin1(name)), nullptr) << name;
    const TableDef &bal = cat->table(u"ACBal.db");
    // The key fields are listed in the order the key uses them.
    EXPECT_EQ(bal.key, (QStringList{"AccountCode", "Period"}));
    EXPECT_EQ(bal.field(u"CurrentBal").type, FieldType::Money);
    EXPECT_EQ(cat->table(u"acchart").field(u"AccountCode").size, 15);
}

TEST(Catalogue, MalformedDefinitionsNameTheLine)
{
    // says is a fragment the error message must contain.
    struct Case { const char *text; const char *says; };
    const Case cases[] = {
        {"field A String", "line 1"},
        {"table a.db\n  field A Strang(4)", "line 2"},
        {"table a.db\n  field A String\n  key B", "no field B"},
        {"table a.db\n  field A String\n  field a Integer", "repeated"},
        {"table a.db\n  field A String \"unterminated", "unterminated"},
        {"table a.db\ntable A.DB", "defined twice"},
        {"table a.db\n  field A String(4) sometimes", "unknown flag"},
    };
    for (const auto &c : cases) {
        try {
            Catalogue::parse(QString::fromUtf8(c.text));
            // Reaching this line means parse accepted bad text; the loop goes on with the next
            // case.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const CatalogueError &e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(Catalogue, ReadsFieldsFlagsAndQuotedLabels)
{
    // A doubled quote inside a quoted label stands for one quote, and a quoted flag value such as
    // max="9 9" may contain spaces.
    const auto cat = Catalogue::parse(QStringLiteral(
        "# comment\ntable Thing.DB\n  field Code String(8) \"Item \"\"Code\"\"\" required\n"
        "  field Rate Float default=1 min=0 max=\"9 9\"\n  field Note String\n  key Code\n  index ByRate Rate, Code unique\n"));
    // The table declared as Thing.DB is found in lower case without its suffix.
    const TableDef &t = cat->table(u"thing");
    EXPECT_EQ(t.field(u"code").label, "Item \"Code\"");
    EXPECT_TRUE(t.field(u"Code").required);
    EXPECT_EQ(t.field(u"Rate").defaultValue, "1");
    EXPECT_EQ(t.field(u"Rate").maxValue, "9 9");
    // A String field with no size gets 20, and a field with no label takes its name as label.
    EXPECT_EQ(t.field(u"Note").size, 20);
    EXPECT_EQ(t.field(u"Note").label, "Note");
    ASSERT_EQ(t.indexes.size(), 1);
    EXPECT_TRUE(t.indexes[0].unique);
    // Index fields keep their written order, Rate before Code.
    EXPECT_EQ(t.indexes[0].fields, (QStringList{"Rate", "Code"}));
}
