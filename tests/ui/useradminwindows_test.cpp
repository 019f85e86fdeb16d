// User security maintenance and the new-user form offscreen: the rights grid of a new user,
// ticks by keyboard stored or refused by the rights gate, the column-title toggle, deleting
// users, and the checks of the new-user form with the box each refusal returns to.
#include "base/settings.h"
#include "shell/ui/tfmnewuser.h"
#include "shell/ui/tfmuseradmin.h"
#include "shell/ui/uitexts.h"
#include "shell/ui/userrightsmodel.h"
#include "shell/ui/uppercaseedit.h"
#include "shell/usersfixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

constexpr std::array allRights{Right::Read, Right::New, Right::Edit, Right::Delete, Right::Approve};

class UserAdminWindow : public UsersFixture {
protected:
    ShellServices services() { return {db(), session, prompter, texts, settings, nullptr}; }

    static QComboBox *selector(QWidget &w) { return w.findChild<QComboBox *>(QStringLiteral("wwDBLCUser")); }
    static QTableView *grid(QWidget &w) { return w.findChild<QTableView *>(QStringLiteral("wwDBGrid1")); }

    static void choose(QWidget &w, const QString &user)
    {
        const int at = selector(w)->findText(user);
        ASSERT_GE(at, 0) << user.toStdString();
        selector(w)->setCurrentIndex(at);
    }

    static void clickTitle(QTableView *g, Right right)
    {
        QHeaderView *titles = g->horizontalHeader();
        const int column = UserRightsModel::columnOf(right);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                                 titles->height() / 2));
    }

    static Qt::CheckState tick(QTableView *g, int row, Right right)
    {
        return g->model()->index(row, UserRightsModel::columnOf(right)).data(Qt::CheckStateRole).value<Qt::CheckState>();
    }

    // Whether every function of the user has the right (on) or none has it (off).
    bool everyFunction(const QString &user, Right right, bool on)
    {
        const QVector<FunctionRights> rows = userRights(db(), user);
        return !rows.isEmpty()
               && std::all_of(rows.begin(), rows.end(), [&](const FunctionRights &r) { return r.has(right) == on; });
    }

    UiTexts texts{LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR))};
    QTemporaryDir iniDir;
    Settings settings{iniDir.filePath(QStringLiteral("NUVAR2.INI"))};
};

TEST_F(UserAdminWindow, ANewUserShowsEveryFunctionUntickedInTheInterfaceLanguage)
{
    addUserAsSupervisor("CLERK");
    TfmUserAdmin w(services());
    w.show();
    EXPECT_EQ(selector(w)->currentText(), "SUPERVISOR"); // opens on the logged-on user
    choose(w, "CLERK");
    QAbstractItemModel *rows = grid(w)->model();
    ASSERT_EQ(rows->rowCount(), userRights(db(), "CLERK").size());
    ASSERT_GT(rows->rowCount(), 0);
    EXPECT_EQ(rows->index(0, UserRightsModel::FunctionColumn).data(), "Transfer Voucher Entry");
    EXPECT_EQ(rows->headerData(UserRightsModel::FunctionColumn, Qt::Horizontal), "Functions");
    for (int row = 0; row < rows->rowCount(); ++row)
        for (Right r : allRights)
            EXPECT_EQ(tick(grid(w), row, r), Qt::Unchecked) << row << " " << rightField(r).toStdString();

    texts.setLanguage(Language::Big5);
    EXPECT_EQ(rows->index(0, UserRightsModel::FunctionColumn).data(), QStringLiteral("轉賬傳票輸入"));
    EXPECT_EQ(rows->headerData(UserRightsModel::columnOf(Right::Read), Qt::Horizontal),
              texts.text(u"TfmUserAdmin.wwDBGrid1.Read"));
    EXPECT_NE(rows->headerData(UserRightsModel::columnOf(Right::Read), Qt::Horizontal), "Read");
}

TEST_F(UserAdminWindow, SpaceTicksAndUnticksARightInTheTable)
{
    addUserAsSupervisor("CLERK");
    TfmUserAdmin w(services());
    w.show();
    choose(w, "CLERK");
    QTableView *g = grid(w);
    g->setCurrentIndex(g->model()->index(2, UserRightsModel::columnOf(Right::Edit)));
    const int function = userRights(db(), "CLERK")[2].functionId;

    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_TRUE(hasRight(db(), "CLERK", function, Right::Edit));
    EXPECT_FALSE(hasRight(db(), "CLERK", function, Right::Read));
    EXPECT_EQ(tick(g, 2, Right::Edit), Qt::Checked);

    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_FALSE(hasRight(db(), "CLERK", function, Right::Edit));
    EXPECT_EQ(tick(g, 2, Right::Edit), Qt::Unchecked);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(UserAdminWindow, WithoutTheEditRightOfUserControlATickIsRefusedAndReverts)
{
    addUserAsSupervisor("CLERK");
    grantAsSupervisor("CLERK", UserControlFunction, {Right::Read, Right::New, Right::Delete});
    session.currentUserId = QStringLiteral("CLERK");
    TfmUserAdmin w(services());
    w.show();
    ASSERT_EQ(selector(w)->currentText(), "CLERK");
    QTableView *g = grid(w);
    g->setCurrentIndex(g->model()->index(0, UserRightsModel::columnOf(Right::Read)));
    const int function = userRights(db(), "CLERK")[0].functionId;

    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(prompter.shown, QStringList{"NoRight"});
    EXPECT_EQ(tick(g, 0, Right::Read), Qt::Unchecked);
    EXPECT_FALSE(hasRight(db(), "CLERK", function, Right::Read));

    clickTitle(g, Right::Read); // the column toggle passes the same gate
    EXPECT_EQ(prompter.shown, (QStringList{"NoRight", "NoRight"}));
    const QVector<FunctionRights> rows = userRights(db(), "CLERK");
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const FunctionRights &r) { return r.has(Right::Read); }), 1);

    grantAsSupervisor("CLERK", UserControlFunction, {Right::Edit});
    clickTitle(g, Right::Read); // the refused click did not use up the first toggle
    EXPECT_TRUE(everyFunction("CLERK", Right::Read, true));
}

TEST_F(UserAdminWindow, TheColumnTitleSetsThenClearsARightForEveryFunction)
{
    addUserAsSupervisor("CLERK");
    grantAsSupervisor("CLERK", 20000, {Right::New});
    TfmUserAdmin w(services());
    w.show();
    choose(w, "CLERK");
    QTableView *g = grid(w);
    g->setCurrentIndex(g->model()->index(3, UserRightsModel::columnOf(Right::New)));

    clickTitle(g, Right::Read);
    EXPECT_TRUE(everyFunction("CLERK", Right::Read, true));
    for (int row = 0; row < g->model()->rowCount(); ++row)
        EXPECT_EQ(tick(g, row, Right::Read), Qt::Checked) << row;
    EXPECT_EQ(g->currentIndex().row(), 3);

    clickTitle(g, Right::Read);
    EXPECT_TRUE(everyFunction("CLERK", Right::Read, false));
    EXPECT_EQ(tick(g, 0, Right::Read), Qt::Unchecked);
    EXPECT_EQ(g->currentIndex().row(), 3);
    EXPECT_TRUE(hasRight(db(), "CLERK", 20000, Right::New)); // other columns keep their ticks

    clickTitle(g, Right::Approve); // each column has its own toggle: its first click sets
    EXPECT_TRUE(everyFunction("CLERK", Right::Approve, true));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(UserAdminWindow, DeletingOneselfIsRefused)
{
    addUserAsSupervisor("ADMIN");
    grantAsSupervisor("ADMIN", UserControlFunction, {Right::Read, Right::Delete});
    session.currentUserId = QStringLiteral("ADMIN");
    TfmUserAdmin w(services());
    w.show();
    ASSERT_EQ(selector(w)->currentText(), "ADMIN");
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnDelUser")), Qt::LeftButton);
    EXPECT_EQ(prompter.shown, QStringList{"CurUser"});
    EXPECT_TRUE(userIds(db()).contains("ADMIN"));
    EXPECT_EQ(selector(w)->currentText(), "ADMIN");
}

TEST_F(UserAdminWindow, DeletingAUserShowsTheOneThatFollowed)
{
    for (const char *id : {"ANNE", "BOB", "CAROL"})
        addUserAsSupervisor(id);
    TfmUserAdmin w(services());
    w.show();
    choose(w, "BOB");
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnDelUser")), Qt::LeftButton);
    EXPECT_EQ(prompter.shown, QStringList{"DeleteUser"});
    EXPECT_EQ(rightsRowsOf("BOB"), 0);
    EXPECT_EQ(selector(w)->findText("BOB"), -1);
    EXPECT_EQ(selector(w)->currentText(), "CAROL");
    EXPECT_EQ(grid(w)->model()->rowCount(), userRights(db(), "CAROL").size());
}

TEST_F(UserAdminWindow, TheNewUserFormReturnsToTheBoxThatIsWrong)
{
    struct Case {
        const char *id, *password, *verify;
        QStringList shown;
        const char *focus; // the box the form returns to; empty when the user is stored
    };
    const Case cases[] = {
        {"", "PW", "PW", {"InputUser"}, "UserName"},
        {"supervisor", "PW", "PW", {"UsedBy"}, "UserName"},
        {"clerk", "pw", "PX", {"WrongVer"}, "Verify"},
        {"clerk", "pw", "PW", {}, ""}, // typed in lower case, taken upper case
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        prompter.shown.clear();
        TfmNewUser form(services());
        form.show();
        for (auto [box, typed] : {std::pair{"UserName", c.id}, {"UserPIN", c.password}, {"Verify", c.verify}})
            QTest::keyClicks(form.findChild<UpperCaseEdit *>(QString::fromLatin1(box)), QString::fromLatin1(typed));
        QTest::keyClick(form.findChild<UpperCaseEdit *>(QStringLiteral("Verify")), Qt::Key_Return);
        EXPECT_EQ(prompter.shown, c.shown);
        if (*c.focus) {
            EXPECT_TRUE(form.isVisible());
            ASSERT_NE(form.focusWidget(), nullptr);
            EXPECT_EQ(form.focusWidget()->objectName(), QString::fromLatin1(c.focus));
        } else {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(form.addedUser(), "CLERK");
            EXPECT_TRUE(userIds(db()).contains("CLERK"));
        }
    }
}

} // namespace
