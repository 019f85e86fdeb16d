#include "shell/ui/tfmuseradmin.h"

#include "shell/rights.h"
#include "shell/ui/tfmnewuser.h"
#include "shell/ui/uitexts.h"
#include "shell/ui/userrightsmodel.h"
#include "shell/useradmin.h"
#include "store/session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QPushButton *button(const char *name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false); // Enter in the grid is not a click
    return b;
}

} // namespace

TfmUserAdmin::TfmUserAdmin(ShellServices services, QWidget *parent)
    : QDialog(parent), m_s(services), m_rights(new UserRightsModel(services, this))
{
    setObjectName(QStringLiteral("fmUserAdmin"));
    m_s.texts.caption(u"TfmUserAdmin.Caption", this);

    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("wwDBLCUser"));
    m_user->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_user->setMinimumWidth(160);
    auto *userLabel = new QLabel(this);
    userLabel->setBuddy(m_user);
    m_s.texts.caption(u"TfmUserAdmin.wwDBLCUser", userLabel);
    connect(m_user, &QComboBox::currentTextChanged, m_rights, &UserRightsModel::setUser);

    QPushButton *newUser = button("btnNewUser", this);
    QPushButton *delUser = button("btnDelUser", this);
    QPushButton *close = button("BitBtnClose", this);
    m_s.texts.caption(u"TfmUserAdmin.btnNewUser", newUser);
    m_s.texts.caption(u"TfmUserAdmin.btnDelUser", delUser);
    m_s.texts.caption(u"TfmUserAdmin.BitBtnClose", close);
    m_s.texts.hint(u"TfmUserAdmin.BitBtnClose.Hint", close);
    connect(newUser, &QPushButton::clicked, this, &TfmUserAdmin::btnNewUserClick);
    connect(delUser, &QPushButton::clicked, this, &TfmUserAdmin::btnDelUserClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_grid->setModel(m_rights);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems); // a title click leaves the current row alone
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);   // ticks by Space or click only
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    QHeaderView *titles = m_grid->horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSectionResizeMode(UserRightsModel::FunctionColumn, QHeaderView::Stretch);
    for (Right r : {Right::Read, Right::New, Right::Edit, Right::Delete, Right::Approve})
        titles->setSectionResizeMode(UserRightsModel::columnOf(r), QHeaderView::ResizeToContents);
    connect(titles, &QHeaderView::sectionClicked, this, &TfmUserAdmin::wwDBGrid1TitleButtonClick);

    auto *top = new QHBoxLayout;
    top->addWidget(userLabel);
    top->addWidget(m_user);
    top->addStretch(1);
    top->addWidget(newUser);
    top->addWidget(delUser);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(720, 560);

    showUsers(m_s.session.currentUserId);
}

void TfmUserAdmin::showUsers(const QString &selected)
{
    {
        const QSignalBlocker quiet(m_user);
        m_user->clear();
        m_user->addItems(userIds(m_s.db));
        m_user->setCurrentIndex(std::max(0, m_user->findText(selected)));
    }
    m_rights->setUser(m_user->currentText());
    if (m_rights->rowCount() > 0)
        m_grid->setCurrentIndex(m_rights->index(0, UserRightsModel::columnOf(Right::Read)));
}

void TfmUserAdmin::btnNewUserClick()
{
    if (!rightsGate(m_s.db, m_s.session, m_s.prompter, UserControlFunction, Right::New))
        return;
    TfmNewUser form(m_s, this);
    if (form.exec() == QDialog::Accepted)
        showUsers(form.addedUser());
}

void TfmUserAdmin::btnDelUserClick()
{
    const int at = m_user->currentIndex();
    if (deleteUser(m_s.db, m_s.session, m_s.prompter, m_user->currentText()) != UserOutcome::Done)
        return;
    // The user that followed the deleted one in key order takes its place.
    const QStringList left = userIds(m_s.db);
    showUsers(left.value(std::min(at, int(left.size()) - 1)));
}

void TfmUserAdmin::wwDBGrid1TitleButtonClick(int column)
{
    if (column == UserRightsModel::FunctionColumn)
        return;
    const Right right = UserRightsModel::rightOf(column);
    bool &set = m_columnSet[static_cast<size_t>(right)];
    if (m_rights->setForAll(right, !set))
        set = !set; // a refused click does not count as a toggle
}
