// The interface language of the windows: every caption, hint and message text comes from the
// language files by key, and switching the language re-labels every open window at once.
// Windows register each labelled object with caption()/hint(); the texts follow the language.
// Ctrl+B, Ctrl+E and Ctrl+S (either letter case) switch the language in every window;
// Ctrl+Alt+E opens the translation editor first.
#pragma once

#include "base/language.h"
#include "base/languagefile.h"

#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>

class UiTexts : public QObject {
    Q_OBJECT
public:
    explicit UiTexts(LanguageFiles files, QObject *parent = nullptr);

    [[nodiscard]] QString text(QStringView key) const { return m_files.text(key, m_language); }
    [[nodiscard]] Language language() const { return m_language; }
    [[nodiscard]] LanguageFiles &files() { return m_files; }

    // Labels the object now and after every switch: a window's title, a menu's title, an
    // action's or button's text, a label's or group box's text.
    void caption(QStringView key, QObject *target);
    // The tool tip (and status tip of an action).
    void hint(QStringView key, QObject *target);

    void setLanguage(Language language);
    // Re-applies every text, e.g. after the translation editor changed some.
    void retranslate();

    // Installs the language keys on the application; the editor is opened by the callback.
    // A window with this property set keeps its own language: the keys do nothing there.
    void installKeys(std::function<void()> openEditor);
    static constexpr const char *OwnLanguageProperty = "tamrikOwnLanguage";

Q_SIGNALS:
    void languageChanged(Language language);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QObject> target;
        QString key;
        bool isHint;
    };
    void apply(const Binding &b) const;

    LanguageFiles m_files;
    Language m_language = Language::English;
    QVector<Binding> m_bindings;
    std::function<void()> m_openEditor;
};
