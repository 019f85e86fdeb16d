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

// Questions whose Yes throws work away (changes typed, a record, a user): Enter answers No.
bool throwsWorkAway(const Message &m)
{
    static const QStringList keys{QStringLiteral("AbortRecord"), QStringLiteral("DeleteRecord"),
                                  QStringLiteral("DeleteUser")};
    return m.key.isEmpty() ? m.text == QLatin1String("Delete record?") : keys.contains(m.key);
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
    QPushButton *yes = box.addButton(m_texts.text(u"MessageBox.Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(m_texts.text(u"MessageBox.No"), QMessageBox::NoRole);
    box.setDefaultButton(throwsWorkAway(m) ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
