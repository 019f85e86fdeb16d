#include "receivables/ui/tfmstaff.h"

#include "books/masterdata.h"
#include "receivables/staffentry.h"
#include "shell/ui/uitexts.h"
#include "store/ui/dbcontrols.h"
#include "store/ui/lookupdialog.h"
#include "store/ui/windowcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using Outcome = referencefiles::Outcome;

namespace {

// The search list's columns: field and title key, in the order the list shows them.
struct ListColumn {
    const char16_t *field;
    const char16_t *key;
};
constexpr ListColumn listColumns[] = {
    {u"StaffCode", u"TfmStaff.StaffCode"}, {u"Name", u"TfmStaff.Name"},     {u"CName", u"TfmStaff.CName"},
    {u"Tel", u"TfmStaff.Tel"},             {u"Fax", u"TfmStaff.Fax"},       {u"Mobile", u"TfmStaff.Mobile"},
    {u"Pager", u"TfmStaff.Pager"},         {u"EMail", u"TfmStaff.EMail"},   {u"ID", u"TfmStaff.ID"},
    {u"PassportNo", u"TfmStaff.PassportNo"},
};

} // namespace

TfmStaff::TfmStaff(ShellServices services, QWidget *parent)
    : QDialog(parent), m_s(services), m_entry(std::make_unique<StaffEntry>(*services.masterData)),
      m_commands(services.texts, QStringLiteral("TfmStaff"), m_entry->staff(), this)
{
    setObjectName(QStringLiteral("fmStaff"));
    m_s.texts.caption(u"TfmStaff.Caption", this);
    Dataset &staff = m_entry->staff();
    if (!staff.isOpen()) {
        staff.open();
        m_opened = true;
    }

    m_code = new DbEdit(staff, QStringLiteral("StaffCode"), this);
    m_search = searchButton(this);
    m_s.texts.hint(u"TfmStaff.BitBtnSearch.Hint", m_search);
    m_search->installEventFilter(this);

    // The boxes are made in the order Tab visits them: row by row, left to right.
    auto *fields = new QGridLayout;
    const auto place = [&](int row, int column, QStringView key, QWidget *control, int span = 1) {
        auto *label = new QLabel(this);
        label->setBuddy(control);
        m_s.texts.caption(key, label);
        fields->addWidget(label, row, column);
        fields->addWidget(control, row, column + 1, 1, span);
    };
    auto *codeBox = new QWidget(this);
    auto *codeRow = new QHBoxLayout(codeBox);
    codeRow->setContentsMargins(0, 0, 0, 0);
    codeRow->setSpacing(2);
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_search);
    place(0, 0, u"TfmStaff.StaffCode", codeBox);
    qobject_cast<QLabel *>(fields->itemAtPosition(0, 0)->widget())->setBuddy(m_code);
    place(0, 2, u"TfmStaff.CreateDate", new DbDateEdit(staff, QStringLiteral("CreateDate"), this));
    m_cname = new DbEdit(staff, QStringLiteral("CName"), this);
    place(1, 0, u"TfmStaff.CName", m_cname);
    place(1, 2, u"TfmStaff.Name", new DbEdit(staff, QStringLiteral("Name"), this));
    m_sex = new DbComboBox(staff, QStringLiteral("Sex"), this);
    m_sex->addEntry(m_s.texts.text(u"TfmStaff.Female"), QStringLiteral("F"));
    m_sex->addEntry(m_s.texts.text(u"TfmStaff.Male"), QStringLiteral("M"));
    place(2, 0, u"TfmStaff.Sex", m_sex);
    place(2, 2, u"TfmStaff.Birthday", new DbDateEdit(staff, QStringLiteral("Birthday"), this));
    place(3, 0, u"TfmStaff.ID", new DbEdit(staff, QStringLiteral("ID"), this));
    place(3, 2, u"TfmStaff.PassportNo", new DbEdit(staff, QStringLiteral("PassportNo"), this));
    place(4, 0, u"TfmStaff.Address", new DbEdit(staff, QStringLiteral("Add1"), this), 3);
    fields->addWidget(new DbEdit(staff, QStringLiteral("Add2"), this), 5, 1, 1, 3);
    fields->addWidget(new DbEdit(staff, QStringLiteral("Add3"), this), 6, 1, 1, 3);
    place(7, 0, u"TfmStaff.Tel", new DbEdit(staff, QStringLiteral("Tel"), this));
    place(7, 2, u"TfmStaff.Fax", new DbEdit(staff, QStringLiteral("Fax"), this));
    place(8, 0, u"TfmStaff.Pager", new DbEdit(staff, QStringLiteral("Pager"), this));
    place(8, 2, u"TfmStaff.Mobile", new DbEdit(staff, QStringLiteral("Mobile"), this));
    place(9, 0, u"TfmStaff.EMail", new DbEdit(staff, QStringLiteral("EMail"), this), 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    connect(m_commands.add, &QPushButton::clicked, this, &TfmStaff::BitBtnAddClick);
    connect(m_commands.edit, &QPushButton::clicked, this, &TfmStaff::BitBtnEditClick);
    connect(m_commands.remove, &QPushButton::clicked, this, &TfmStaff::BitBtnDeleteClick);
    connect(m_commands.cancel, &QPushButton::clicked, this, &TfmStaff::BitBtnCancelClick);
    connect(m_commands.save, &QPushButton::clicked, this, &TfmStaff::BitBtnSaveClick);
    connect(m_search, &QToolButton::clicked, this, &TfmStaff::BitBtnSearchClick);
    // After the box's own handler has stored the typed code.
    connect(m_code, &QLineEdit::editingFinished, this, [this] {
        if (m_entry && m_entry->isAdding()) // also as the window goes
            m_entry->leaveCode();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(m_commands.row());
    resize(720, 400);

    connect(&staff, &Dataset::changed, this, &TfmStaff::updateState);
    connect(&m_s.texts, &UiTexts::languageChanged, this, &TfmStaff::retranslateSexes);
    staff.first();
    updateState();
}

TfmStaff::~TfmStaff()
{
    stopHearingChildren(this);
    Dataset &staff = m_entry->staff();
    const QSignalBlocker quiet(&staff);
    m_entry.reset(); // drops an employee still being entered
    if (m_opened)
        staff.close();
}

void TfmStaff::updateState()
{
    const bool editing = m_entry->isEditing() || m_entry->isAdding();
    m_commands.setEntering(editing);
    m_search->setEnabled(!editing);
    m_code->binding.setAlwaysReadOnly(!m_entry->isAdding());
}

void TfmStaff::retranslateSexes()
{
    m_sex->setItemText(0, m_s.texts.text(u"TfmStaff.Female"));
    m_sex->setItemText(1, m_s.texts.text(u"TfmStaff.Male"));
}

void TfmStaff::BitBtnAddClick()
{
    if (m_entry->add() != Outcome::Done)
        return;
    m_code->setFocus();
    m_code->selectAll();
}

void TfmStaff::BitBtnEditClick()
{
    if (m_entry->edit() == Outcome::Done)
        m_cname->setFocus();
}

void TfmStaff::BitBtnDeleteClick()
{
    m_entry->remove();
}

bool TfmStaff::BitBtnCancelClick()
{
    if (!m_entry->isEditing() && !m_entry->isAdding())
        return true;
    const bool done = m_entry->cancel() == Outcome::Done;
    m_cname->setFocus();
    return done;
}

void TfmStaff::BitBtnSaveClick()
{
    m_commands.save->setFocus(); // the box being typed in is left, so what it holds counts
    switch (m_entry->save()) {
    case Outcome::Done:
        m_commands.add->setFocus();
        break;
    case Outcome::Refused: // no code, or no name
        (m_entry->staff().string(u"StaffCode").trimmed().isEmpty() ? m_code : m_cname)->setFocus();
        break;
    case Outcome::Declined: // the free code offered was not wanted
        m_code->setFocus();
        break;
    }
}

void TfmStaff::reject()
{
    if (BitBtnCancelClick())
        QDialog::reject();
}

void TfmStaff::BitBtnSearchClick()
{
    Dataset &staff = m_entry->staff();
    if (staff.isBeingEntered())
        return;
    staff.findNearest({m_code->text()});
    showList();
}

bool TfmStaff::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the search button opens the list at the employee shown.
    if (watched == m_search && event->type() == QEvent::MouseButtonDblClick) {
        if (!m_entry->staff().isBeingEntered())
            showList();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmStaff::showList()
{
    Dataset &staff = m_entry->staff();
    LookupDialog list(this);
    setUpSearchList(list, "StaffSearch", this, m_s.texts);
    QVector<LookupDialog::Column> columns;
    for (const ListColumn &c : listColumns)
        columns.append({m_s.texts.text(c.key)});
    list.setColumns(columns);
    const TableDef &t = staff.table();
    QVector<QStringList> rows;
    for (const Dataset::ViewRow &r : staff.viewRows()) {
        QStringList row;
        for (const ListColumn &c : listColumns)
            row << r.values[t.fieldIndex(c.field)].toString();
        rows << row;
    }
    list.setRows(rows);
    list.selectKey(staff.string(u"StaffCode"));
    if (list.exec() == QDialog::Accepted && !list.chosenKey().isEmpty())
        staff.findKey({list.chosenKey()});
}
