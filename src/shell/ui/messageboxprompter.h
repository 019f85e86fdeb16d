// The windows' side of the prompter: message boxes in the current language, with translated
// button captions, parented to the active window. Questions show Yes and No, the disk prompts OK
// and Cancel; Enter gives the answer that keeps the books and the work as they are where the
// other one throws work away or rewrites the books.
#pragma once

#include "store/prompter.h"

class UiTexts;

class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(UiTexts &texts) : m_texts(texts) {}
    void show(const Message &m) override;
    bool confirm(const Message &m) override;
    [[nodiscard]] QString text(const QString &key) const override;
    // The text a message stands for in the current language.
    [[nodiscard]] QString textOf(const Message &m) const;

private:
    UiTexts &m_texts;
};
