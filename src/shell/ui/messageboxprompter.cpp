#include "shell/ui/messageboxprompter.h"

#include "shell/ui/uitexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(Message::Kind k)
{
    switch (k) {
    case Message::Kind::Warning: return QMessageBox::Warning;
    case Message::Kind::Error: return QMessageBox::Critical;
    default: return QMessageBox::Information;
    }
}

// Questions whose Yes throws work away (changes typed, a record, a user) or rewrites the books
// (year end, emptying them, a restore over them): Enter answers No.
bool throwsWorkAway(const Message &m)
{
    static const QStringList keys{QStringLiteral("AbortRecord"),        QStringLiteral("DeleteRecord"),
                                  QStringLiteral("DeleteUser"),         QStringLiteral("YearEnd"),
                                  QStringLiteral("ConfirmYearEnd"),     QStringLiteral("ClearAllTransation"),
                                  QStringLiteral("ClearAllTransation2"), QStringLiteral("ClearAllData"),
                                  QStringLiteral("ClearAllData2"),      QStringLiteral("InsertRestoreDisk")};
    return m.key.isEmpty() ? m.text == QLatin1String("Delete record?") : keys.contains(m.key);
}

// The disk prompts ask the user to do something and then go on: OK and Cancel, not Yes and No.
bool asksToGoOn(const Message &m)
{
    static const QStringList keys{QStringLiteral("InsertFirstDisk"), QStringLiteral("InsertRestoreDisk"),
                                  QStringLiteral("InsertDiskNo"), QStringLiteral("InsertLastDisk")};
    return keys.contains(m.key);
}

} // namespace

QString MessageBoxPrompter::text(const QString &key) const
{
    return m_texts.text(key);
}

QString MessageBoxPrompter::textOf(const Message &m) const
{
    return m.key.isEmpty() ? m.text : fillPlaceholders(m_texts.text(m.key), m.args);
}

void MessageBoxPrompter::show(const Message &m)
{
    QMessageBox box(iconOf(m.kind),
                    m.kind == Message::Kind::Warning ? m_texts.text(u"MessageBox.Warning")
                    : m.kind == Message::Kind::Error ? m_texts.text(u"MessageBox.Error")
                                                     : m_texts.text(u"MessageBox.Information"),
                    textOf(m), QMessageBox::NoButton, QApplication::activeWindow());
    box.addButton(m_texts.text(u"MessageBox.OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool MessageBoxPrompter::confirm(const Message &m)
{
    QMessageBox box(m.kind == Message::Kind::Warning ? QMessageBox::Warning : QMessageBox::Question,
                    m_texts.text(u"MessageBox.Confirmation"), textOf(m), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const bool goOn = asksToGoOn(m);
    QPushButton *agree = box.addButton(m_texts.text(goOn ? u"MessageBox.OK" : u"MessageBox.Yes"),
                                       goOn ? QMessageBox::AcceptRole : QMessageBox::YesRole);
    QPushButton *decline = box.addButton(m_texts.text(goOn ? u"MessageBox.Cancel" : u"MessageBox.No"),
                                         goOn ? QMessageBox::RejectRole : QMessageBox::NoRole);
    box.setDefaultButton(throwsWorkAway(m) ? decline : agree);
    box.setEscapeButton(decline);
    box.exec();
    return box.clickedButton() == agree;
}
