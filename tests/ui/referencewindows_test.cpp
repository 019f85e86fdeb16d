// The reference windows offscreen, driven by keys: rows added and deleted in the grid files (the
// class grid deletes without asking, the others ask first), rows typed one after the other with
// Down or Insert and into an empty grid, a row under a taken or empty code kept for correction,
// Enter along a row and typing over a selected text, the column titles after a switch of
// language, the currency window's default local currency and a change of it answered No, an
// employee added, the company record typed in, the counter record made and its changes kept or
// dropped on closing, and new books asking for the company, its currency and the counters.
#include "books/masterdata.h"
#include "receivables/ui/tfmclass.h"
#include "receivables/ui/tfmcompany.h"
#include "receivables/ui/tfmcurrency.h"
#include "receivables/ui/tfmmethod.h"
#include "receivables/ui/tfmstaff.h"
#include "receivables/ui/tfmsystemno.h"
#include "receivables/ui/tfmterms.h"
#include "shell/ui/startup.h"
#include "shell/ui/tfmlogon.h"
#include "shell/ui/tmainform.h"
#include "store/database.h"
#include "store/session.h"
#include "store/ui/codelookup.h"
#include "store/ui/datasetgrid.h"
#include "store/ui/lookupdialog.h"
#include "support/keyboard.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"
#include "support/windowkit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

struct ReferenceWindows : ::testing::Test, WindowKit {
    TempBooks books;
    Session session;
    ScriptedPrompter prompter;
    std::unique_ptr<MasterData> md;

    void SetUp() override
    {
        session.currentUserId = QStringLiteral("SUPERVISOR");
        session.today = QDate(2026, 3, 15);
        md = std::make_unique<MasterData>(books.db(), session, prompter);
    }

    ShellServices services() { return {books.db(), session, prompter, texts, settings, nullptr, md.get()}; }

    template <class Form>
    std::unique_ptr<Form> open()
    {
        return openWindow<Form>(services());
    }

    void insert(const QString &sql) { books.db().exec(sql); }

    QVariant stored(const char *table, const char *field, const char *keyField, const QString &key)
    {
        return books.stored(QString::fromLatin1(table), QString::fromLatin1(field), QString::fromLatin1(keyField), key);
    }

    // A field of the one record of company.db or systemno.DB.
    QVariant single(const char *table, const char *field)
    {
        SqlResult q = books.db().exec(QStringLiteral("SELECT %1 FROM %2")
                                          .arg(Database::quote(QString::fromLatin1(field)),
                                               Database::quote(books.db().table(QString::fromLatin1(table)).sqlName)));
        return q.next() ? q.value(0) : QVariant();
    }

    // Types a row into a grid's new last row, cell by cell, and moves off it.
    static void typeRow(DatasetGrid *grid, const QStringList &cells)
    {
        grid->setFocus();
        press(Qt::Key_Insert);
        for (const QString &cell : cells) {
            type(cell);
            press(Qt::Key_Tab);
        }
    }

    // Types cells of a row with Tab between them; the last one is left being typed in.
    static void typeCells(const QStringList &cells)
    {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                press(Qt::Key_Tab);
            type(cells[i]);
        }
    }
};

// Which grid window, its table and key, and whether Ctrl+Del asks first.
struct GridCase {
    const char *name;
    std::function<std::unique_ptr<ReferenceGridForm>(ReferenceWindows &)> open;
    const char *table;
    const char *keyField;
    QStringList row;
    bool asksBeforeDeleting;
};

} // namespace

TEST_F(ReferenceWindows, GridFilesTakeATypedRowAndDeleteItWithCtrlDel)
{
    const GridCase cases[] = {
        {"class", [](ReferenceWindows &t) -> std::unique_ptr<ReferenceGridForm> { return t.open<TfmClass>(); },
         "Class.DB", "ClassCode", {"RETAIL", "Retail shops"}, false},
        {"terms", [](ReferenceWindows &t) -> std::unique_ptr<ReferenceGridForm> { return t.open<TfmTerms>(); },
         "terms.db", "TermsCode", {"C30", "Cash in 30 days", "30"}, true},
        {"methods", [](ReferenceWindows &t) -> std::unique_ptr<ReferenceGridForm> { return t.open<TfmMethod>(); },
         "pmethods.db", "PaymentMethodCode", {"CHQ", "Cheque", "1020"}, true},
    };
    insert(QStringLiteral("INSERT INTO acchart (AccountCode, AccountName) VALUES ('1020', 'Bank')"));
    for (const GridCase &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        auto form = c.open(*this);
        typeRow(form->grid(), c.row);
        press(Qt::Key_Up); // leaving the row stores it
        EXPECT_EQ(stored(c.table, "ModifiedBy", c.keyField, c.row[0]).toString(), "SUPERVISOR");
        EXPECT_EQ(books.count(QString::fromLatin1(c.table)), 1);

        if (c.asksBeforeDeleting) {
            prompter.answers = {false};
            press(Qt::Key_Delete, Qt::ControlModifier);
            EXPECT_EQ(prompter.shown, QStringList{"Delete record?"});
            EXPECT_EQ(books.count(QString::fromLatin1(c.table)), 1);
        }
        press(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(books.count(QString::fromLatin1(c.table)), 0);
        EXPECT_EQ(prompter.shown.size(), c.asksBeforeDeleting ? 2 : 0);
        form->close();
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(ReferenceWindows, ANewRowLeftWithoutCodeIsDroppedAndClosingStoresTheRowBeingTyped)
{
    auto form = open<TfmTerms>();
    form->grid()->setFocus();
    press(Qt::Key_Insert);
    press(Qt::Key_Up); // nothing typed: no row
    EXPECT_EQ(form->grid()->model()->rowCount(), 0);
    EXPECT_EQ(books.count(QStringLiteral("terms.db")), 0);

    typeRow(form->grid(), {"COD", "Cash on delivery"});
    form->close(); // the row being typed goes in as the window closes
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored("terms.db", "PaymentTerms", "TermsCode", QStringLiteral("COD")).toString(), "Cash on delivery");
}

// A row the grid cannot store stays where it was typed, the reason told, the cursor on its
// code: a code another row holds, an empty code under a typed description. Corrected, it is
// stored with what was typed; Escape drops it instead.
TEST_F(ReferenceWindows, ARowUnderATakenOrEmptyCodeStaysForCorrection)
{
    struct Case {
        const char *name;
        QStringList row; // code, description
        const char *told;
        QStringList toldWith;
        Qt::Key leave;
    };
    const Case cases[] = {
        {"taken code, Down", {"RETAIL", "Other shops"}, "UsedBy", {"RETAIL"}, Qt::Key_Down},
        {"taken code, Insert", {"RETAIL", "Other shops"}, "UsedBy", {"RETAIL"}, Qt::Key_Insert},
        {"taken code, Up", {"RETAIL", "Other shops"}, "UsedBy", {"RETAIL"}, Qt::Key_Up},
        {"empty code, Down", {"", "Other shops"}, "InputCode", {}, Qt::Key_Down},
        {"empty code, Insert", {"", "Other shops"}, "InputCode", {}, Qt::Key_Insert},
    };
    insert(QStringLiteral("INSERT INTO Class (ClassCode, EName) VALUES ('RETAIL', 'Retail shops')"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        prompter.shown.clear();
        auto form = open<TfmClass>();
        DatasetGrid *grid = form->grid();
        grid->setFocus();
        press(Qt::Key_Insert);
        typeCells(c.row);
        press(c.leave);
        ASSERT_EQ(prompter.shown, QStringList{c.told});
        EXPECT_EQ(prompter.messages.first().args, c.toldWith);
        EXPECT_EQ(grid->records().dataset().state(), DatasetState::Insert);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 0));
        EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "Other shops");

        type(QStringLiteral("OTHER"));
        press(c.leave);
        EXPECT_EQ(stored("Class.DB", "EName", "ClassCode", QStringLiteral("OTHER")).toString(), "Other shops");
        EXPECT_EQ(stored("Class.DB", "EName", "ClassCode", QStringLiteral("RETAIL")).toString(), "Retail shops");
        books.db().exec(QStringLiteral("DELETE FROM Class WHERE ClassCode = 'OTHER'"));
        form->close();
    }

    // Escape drops the refused row; the stored one stays as it was.
    auto form = open<TfmClass>();
    typeRow(form->grid(), {"RETAIL", "Other shops"});
    EXPECT_FALSE(form->grid()->settle());
    EXPECT_EQ(form->grid()->records().dataset().state(), DatasetState::Insert);
    EXPECT_EQ(form->grid()->currentIndex().row(), 1);
    press(Qt::Key_Escape);
    EXPECT_EQ(form->grid()->model()->rowCount(), 1);
    EXPECT_EQ(stored("Class.DB", "EName", "ClassCode", QStringLiteral("RETAIL")).toString(), "Retail shops");
}

namespace {

// Which grid window, and two rows to type into it one after the other.
struct TwoRowsCase {
    const char *name;
    std::function<std::unique_ptr<ReferenceGridForm>(ReferenceWindows &)> open;
    const char *table;
    const char *keyField;
    const char *secondField;
    QStringList first, second;
};

const TwoRowsCase twoRowsCases[] = {
    {"class", [](ReferenceWindows &t) -> std::unique_ptr<ReferenceGridForm> { return t.open<TfmClass>(); },
     "Class.DB", "ClassCode", "EName", {"RETAIL", "Retail shops"}, {"TRADE", "Trade buyers"}},
    {"terms", [](ReferenceWindows &t) -> std::unique_ptr<ReferenceGridForm> { return t.open<TfmTerms>(); },
     "terms.db", "TermsCode", "PaymentTerms", {"C30", "Cash in 30 days", "30"}, {"C60", "Cash in 60 days", "60"}},
    {"methods", [](ReferenceWindows &t) -> std::unique_ptr<ReferenceGridForm> { return t.open<TfmMethod>(); },
     "pmethods.db", "PaymentMethodCode", "PaymentMethod", {"CHQ", "Cheque"}, {"CASH", "Cash"}},
    {"currency", [](ReferenceWindows &t) -> std::unique_ptr<ReferenceGridForm> { return t.open<TfmCurrency>(); },
     "currency.db", "CurCode", "EName", {"USD", "US Dollars", "7.8"}, {"EUR", "Euros", "8.5"}},
};

} // namespace

// A row typed, then Down or Insert while its last cell is still being typed in: the row is
// stored and the next one typed goes into a row of its own, in every grid file.
TEST_F(ReferenceWindows, DownOrInsertAfterARowStoresItAndTheNextRowIsANewOne)
{
    for (const TwoRowsCase &c : twoRowsCases) {
        for (const Qt::Key next : {Qt::Key_Down, Qt::Key_Insert}) {
            SCOPED_TRACE(std::string(c.name) + (next == Qt::Key_Down ? " Down" : " Insert"));
            books.db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 <> 'HKD'")
                                .arg(books.db().table(QString::fromLatin1(c.table)).sqlName, QLatin1String(c.keyField)));
            auto form = c.open(*this);
            const int before = books.count(QString::fromLatin1(c.table));
            form->grid()->setFocus();
            press(Qt::Key_Insert);
            typeCells(c.first);
            press(next);
            EXPECT_EQ(books.count(QString::fromLatin1(c.table)), before + 1);
            typeCells(c.second);
            press(next);
            EXPECT_EQ(books.count(QString::fromLatin1(c.table)), before + 2);
            EXPECT_EQ(stored(c.table, c.secondField, c.keyField, c.first[0]).toString(), c.first[1]);
            EXPECT_EQ(stored(c.table, c.secondField, c.keyField, c.second[0]).toString(), c.second[1]);
            form->close(); // the empty row started last is dropped
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(books.count(QString::fromLatin1(c.table)), before + 2);
        }
    }
}

// On an empty grid file the first key typed starts the first row and is its code's first letter.
TEST_F(ReferenceWindows, TypingIntoAnEmptyGridStartsItsFirstRow)
{
    for (const TwoRowsCase &c : twoRowsCases) {
        if (QLatin1String(c.name) == QLatin1String("currency"))
            continue; // never empty: the window makes the local currency
        SCOPED_TRACE(c.name);
        auto form = c.open(*this);
        ASSERT_EQ(form->grid()->model()->rowCount(), 0);
        form->grid()->setFocus();
        typeCells(c.first);
        EXPECT_EQ(focused()->window(), form.get());
        form->close();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(books.count(QString::fromLatin1(c.table)), 1);
        EXPECT_EQ(stored(c.table, c.secondField, c.keyField, c.first[0]).toString(), c.first[1]);
    }
}

// Enter goes from cell to cell along the row and on to the next row; a cell's text typed over a
// selection (all of it, or part chosen with the mouse) replaces what was selected.
TEST_F(ReferenceWindows, EnterMovesAlongTheRowAndTypingReplacesTheSelectedText)
{
    insert(QStringLiteral("INSERT INTO Class (ClassCode, EName) VALUES ('RETAIL', 'Retail shops'), ('TRADE', 'Trade')"));
    auto form = open<TfmClass>();
    DatasetGrid *grid = form->grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    press(Qt::Key_F2);
    auto *cell = qobject_cast<QLineEdit *>(focused());
    ASSERT_NE(cell, nullptr);
    cell->setSelection(0, 6); // "Retail"
    type(QStringLiteral("Small"));
    press(Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 0)); // on along the row, then down
    EXPECT_EQ(stored("Class.DB", "EName", "ClassCode", QStringLiteral("RETAIL")).toString(), "Small shops");

    press(Qt::Key_Return); // the code as it is
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    press(Qt::Key_F2);
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("Trade buyers"));
    press(Qt::Key_Up);
    EXPECT_EQ(stored("Class.DB", "EName", "ClassCode", QStringLiteral("TRADE")).toString(), "Trade buyers");
    EXPECT_EQ(books.count(QStringLiteral("Class.DB")), 2);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u' ').toStdString();
}

TEST_F(ReferenceWindows, GridColumnTitlesFollowTheLanguage)
{
    auto form = open<TfmClass>();
    QHeaderView *titles = form->grid()->horizontalHeader();
    EXPECT_EQ(titles->model()->headerData(1, Qt::Horizontal).toString(), "Description");
    texts.setLanguage(Language::Big5);
    EXPECT_EQ(titles->model()->headerData(1, Qt::Horizontal).toString(),
              texts.files().text(u"TfmClass.EName", Language::Big5));
    EXPECT_GE(titles->sectionSize(0),
              titles->fontMetrics().horizontalAdvance(texts.text(u"TfmClass.ClassCode")));
}

TEST_F(ReferenceWindows, TheCurrencyWindowMakesHkdTheLocalCurrencyOfNewBooks)
{
    auto form = open<TfmCurrency>();
    EXPECT_EQ(stored("currency.db", "CurRate", "CurCode", QStringLiteral("HKD")).toDouble(), 1.0);
    EXPECT_EQ(stored("currency.db", "EName", "CurCode", QStringLiteral("HKD")).toString(), "Hong Kong Dollars");
    EXPECT_EQ(form->localCurrency()->code(), "HKD");
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("CurName"))->text(), "Hong Kong Dollars");
    EXPECT_EQ(form->grid()->model()->index(0, 2).data().toString(), "1.0000");
    form->close();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ReferenceWindows, ALocalCurrencyChangeAnsweredNoLeavesCompanyAndRates)
{
    auto form = open<TfmCurrency>();
    typeRow(form->grid(), {"USD", "US Dollars", "7.8"});
    press(Qt::Key_Up);
    ASSERT_EQ(stored("currency.db", "CurRate", "CurCode", QStringLiteral("USD")).toDouble(), 7.8);
    EXPECT_EQ(form->grid()->model()->index(1, 2).data().toString(), "7.8000");

    prompter.shown.clear();
    prompter.answers = {false};
    Q_EMIT form->localCurrency()->chosen(QStringLiteral("USD"));
    EXPECT_EQ(prompter.shown, QStringList{"ChangeCur"});
    EXPECT_EQ(form->localCurrency()->code(), "HKD");
    EXPECT_EQ(single("company.db", "CurCode").toString(), "HKD");
    EXPECT_EQ(stored("currency.db", "CurRate", "CurCode", QStringLiteral("USD")).toDouble(), 7.8);
    EXPECT_EQ(stored("currency.db", "CurRate", "CurCode", QStringLiteral("HKD")).toDouble(), 1.0);

    // Yes: the grid shows the rebased rates at once.
    prompter.answers = {true};
    Q_EMIT form->localCurrency()->chosen(QStringLiteral("USD"));
    EXPECT_EQ(form->localCurrency()->code(), "USD");
    EXPECT_EQ(form->grid()->model()->index(0, 2).data().toString(), "0.1282"); // HKD: 1 / 7.8
    EXPECT_EQ(form->grid()->model()->index(1, 2).data().toString(), "1.0000");
}

TEST_F(ReferenceWindows, WithoutTheRightsAGridTakesNoNewRowAndNoChange)
{
    session.currentUserId = QStringLiteral("CLERK"); // no rights rows at all
    insert(QStringLiteral("INSERT INTO Class (ClassCode, EName) VALUES ('RETAIL', 'Retail shops')"));
    auto form = open<TfmClass>();
    form->grid()->setFocus();
    press(Qt::Key_Insert);
    EXPECT_EQ(prompter.shown, QStringList{"NoRight"});
    EXPECT_EQ(form->grid()->model()->rowCount(), 1);

    prompter.shown.clear();
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 1));
    type(QStringLiteral("X"));
    press(Qt::Key_Return);
    EXPECT_EQ(prompter.shown, QStringList{"NoRight"});
    EXPECT_EQ(form->grid()->model()->index(0, 1).data().toString(), "Retail shops");
    EXPECT_EQ(stored("Class.DB", "EName", "ClassCode", QStringLiteral("RETAIL")).toString(), "Retail shops");
    form->close();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ReferenceWindows, TheCurrencyWindowIsNotLeftWithoutALocalCurrencyUnlessTheUserMayNotSetOne)
{
    auto form = open<TfmCurrency>();
    books.openAnother()->exec(QStringLiteral("UPDATE company SET CurCode = NULL, CurName = NULL"));
    prompter.shown.clear();
    form->close();
    EXPECT_EQ(prompter.shown, QStringList{"InputCur"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(focused(), form->localCurrency());
    form.reset();

    // Without the rights to add HKD the user is told, twice, and may go.
    session.currentUserId = QStringLiteral("CLERK");
    prompter.shown.clear();
    form = open<TfmCurrency>();
    form->close();
    EXPECT_EQ(prompter.shown, (QStringList{"NoRight", "InputCur"}));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ReferenceWindows, AnEmployeeAddedByKeyboardTakesTheProposedCodeAndSex)
{
    auto form = open<TfmStaff>();
    mnemonic(form.get(), "BitBtnAdd");
    auto *code = form->findChild<QLineEdit *>(QStringLiteral("StaffCode"));
    EXPECT_EQ(focused(), code);
    EXPECT_EQ(code->text(), "A0001");
    form->findChild<QLineEdit *>(QStringLiteral("Name"))->setFocus();
    type(QStringLiteral("Chan Tai Man"));
    auto *sex = form->findChild<QComboBox *>(QStringLiteral("Sex"));
    sex->setFocus();
    sex->setCurrentIndex(sex->findText(QStringLiteral("Male")));
    Q_EMIT sex->activated(sex->currentIndex());
    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(stored("Staff.db", "Name", "StaffCode", QStringLiteral("A0001")).toString(), "Chan Tai Man");
    EXPECT_EQ(stored("Staff.db", "Sex", "StaffCode", QStringLiteral("A0001")).toString(), "M");
    EXPECT_EQ(stored("Staff.db", "CreateDate", "StaffCode", QStringLiteral("A0001")).toDate(), session.today);
    EXPECT_TRUE(code->isReadOnly());
    form->close();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ReferenceWindows, TheEmployeeChosenInTheSearchListIsShown)
{
    insert(QStringLiteral("INSERT INTO Staff (StaffCode, Name) VALUES ('A0001', 'Chan'), ('A0002', 'Wong')"));
    auto form = open<TfmStaff>();
    auto *code = form->findChild<QLineEdit *>(QStringLiteral("StaffCode"));
    EXPECT_EQ(code->text(), "A0001");
    QTimer::singleShot(0, [] {
        auto *list = qobject_cast<LookupDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->objectName(), "StaffSearch");
        list->selectKey(QStringLiteral("A0002"));
        list->accept();
    });
    form->findChild<QToolButton *>(QStringLiteral("BitBtnSearch"))->click();
    EXPECT_EQ(code->text(), "A0002");
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Name"))->text(), "Wong");
}

TEST_F(ReferenceWindows, ClosingTheEmployeeFileWhileAddingAsksAndKeepsTheWindowOnNo)
{
    auto form = open<TfmStaff>();
    mnemonic(form.get(), "BitBtnAdd");
    prompter.answers = {false, true};
    form->close();
    EXPECT_TRUE(form->isVisible());
    form->close();
    EXPECT_EQ(prompter.shown, (QStringList{"AbortRecord", "AbortRecord"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(books.count(QStringLiteral("Staff.db")), 0);
}

TEST_F(ReferenceWindows, TheCompanyRecordIsTypedInAndStoredByOk)
{
    auto form = open<TfmCompany>();
    EXPECT_EQ(QApplication::focusWidget(), form->findChild<QLineEdit *>(QStringLiteral("EName"))); // typing starts there
    type(QStringLiteral("Tamrik Trading"));
    press(Qt::Key_Tab);
    type(QStringLiteral("1 Main Street"));
    form->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(single("company.db", "EName").toString(), "Tamrik Trading");
    EXPECT_EQ(single("company.db", "EAdd1").toString(), "1 Main Street");
}

TEST_F(ReferenceWindows, WithoutTheEditRightTheCompanyRecordStaysAsItIs)
{
    insert(QStringLiteral("INSERT INTO company (CoCode, EName) VALUES ('', 'Old name')"));
    session.currentUserId = QStringLiteral("CLERK"); // no rights rows at all
    auto form = open<TfmCompany>();
    auto *name = form->findChild<QLineEdit *>(QStringLiteral("EName"));
    name->setFocus();
    type(QStringLiteral("X"));
    EXPECT_EQ(prompter.shown.first(), "NoRight");
    EXPECT_TRUE(name->isReadOnly());
    form->close();
    EXPECT_EQ(single("company.db", "EName").toString(), "Old name");
}

TEST_F(ReferenceWindows, TheCounterRecordIsMadeOnOpeningAndAChangeIsKeptOnlyOnYes)
{
    auto form = open<TfmSystemNo>();
    auto *voucherNo = form->findChild<QLineEdit *>(QStringLiteral("GLVoucherNo"));
    const QString first = voucherNo->text();
    form->close(); // a new record is stored without asking
    EXPECT_EQ(prompter.shown, QStringList{});
    ASSERT_EQ(books.count(QStringLiteral("systemno.DB")), 1);
    EXPECT_EQ(single("systemno.DB", "GLVoucherNo").toString(), first);

    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        prompter.shown.clear();
        form = open<TfmSystemNo>();
        voucherNo = form->findChild<QLineEdit *>(QStringLiteral("GLVoucherNo"));
        voucherNo->setFocus();
        voucherNo->selectAll();
        type(QStringLiteral("G900"));
        prompter.answers = {keep};
        form->close();
        EXPECT_EQ(prompter.shown, QStringList{"SaveRecord"});
        EXPECT_EQ(single("systemno.DB", "GLVoucherNo").toString(),
                  keep ? QStringLiteral("G900") : first);
    }
}

TEST_F(ReferenceWindows, NewBooksAskForTheCompanyItsCurrencyAndTheCountersThroughTheirGates)
{
    session.currentUserId = QStringLiteral("CLERK"); // no rights rows: each gate refuses
    TfmLogon logon(books.db(), session, prompter, texts);
    TMainForm main(services(), logon);
    for (const char *command : {"CompanyInformation1", "CurrencyFile1", "SystemNumber1", "BitBtnSalesman"})
        EXPECT_TRUE(main.action(QString::fromLatin1(command))->isEnabled()) << command;
    askForCompanyDetails(main, books.db());
    EXPECT_EQ(prompter.shown, (QStringList{"NoRight", "NoRight", "NoRight"}));

    prompter.shown.clear();
    insert(QStringLiteral("INSERT INTO company (CoCode, EName) VALUES ('', 'Tamrik Trading')"));
    askForCompanyDetails(main, books.db());
    EXPECT_TRUE(prompter.shown.isEmpty());
}
