#include "shell/ui/uitexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <optional>

UiTexts::UiTexts(LanguageFiles files, QObject *parent) : QObject(parent), m_files(std::move(files)) {}

void UiTexts::apply(const Binding &b) const
{
    QObject *t = b.target.data();
    if (!t)
        return;
    const QString s = text(b.key);
    if (b.isHint) {
        if (auto *a = qobject_cast<QAction *>(t)) {
            a->setToolTip(s);
            a->setStatusTip(s);
        } else if (auto *w = qobject_cast<QWidget *>(t)) {
            w->setToolTip(s);
        }
        return;
    }
    if (auto *a = qobject_cast<QAction *>(t))
        a->setText(s);
    else if (auto *m = qobject_cast<QMenu *>(t))
        m->setTitle(s);
    else if (auto *btn = qobject_cast<QAbstractButton *>(t))
        btn->setText(s);
    else if (auto *l = qobject_cast<QLabel *>(t))
        l->setText(s);
    else if (auto *g = qobject_cast<QGroupBox *>(t))
        g->setTitle(s);
    else if (auto *w = qobject_cast<QWidget *>(t))
        w->setWindowTitle(s);
}

void UiTexts::caption(QStringView key, QObject *target)
{
    m_bindings.push_back({target, key.toString(), false});
    apply(m_bindings.back());
}

void UiTexts::hint(QStringView key, QObject *target)
{
    m_bindings.push_back({target, key.toString(), true});
    apply(m_bindings.back());
}

void UiTexts::setLanguage(Language language)
{
    m_language = language;
    retranslate();
    Q_EMIT languageChanged(language);
}

void UiTexts::retranslate()
{
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(), [](const Binding &b) { return !b.target; }),
                     m_bindings.end());
    for (const Binding &b : std::as_const(m_bindings))
        apply(b);
}

void UiTexts::installKeys(std::function<void()> openEditor)
{
    m_openEditor = std::move(openEditor);
    qApp->installEventFilter(this);
}

bool UiTexts::eventFilter(QObject *watched, QEvent *event)
{
    const bool override = event->type() == QEvent::ShortcutOverride;
    if ((!override && event->type() != QEvent::KeyPress) || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget *>(watched)->window()->property(OwnLanguageProperty).toBool())
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    std::optional<Language> target;
    bool editor = false;
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && k->key() == Qt::Key_E) {
        editor = true;
        target = Language::English; // Ctrl+E matches as well
    } else if (mods == Qt::ControlModifier) {
        switch (k->key()) {
        case Qt::Key_B: target = Language::Big5; break;
        case Qt::Key_E: target = Language::English; break;
        case Qt::Key_S: target = Language::GB; break;
        default: break;
        }
    }
    if (!target)
        return false;
    if (override) { // claim the key before any shortcut of the window sees it
        k->accept();
        return true;
    }
    if (editor && m_openEditor)
        m_openEditor();
    setLanguage(*target);
    return true;
}
