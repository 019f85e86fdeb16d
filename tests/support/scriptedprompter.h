// A prompter for tests: answers questions from a script (Yes when the script is empty) and
// records every message and question, so tests can assert what the user was told.
#pragma once

#include "store/prompter.h"

#include <QStringList>
#include <deque>

class ScriptedPrompter : public Prompter {
public:
    std::deque<bool> answers;
    QStringList shown; // key, or the text when there is no key, of every message and question
    QList<Message> messages; // the same, whole, with their arguments

    void show(const Message &m) override
    {
        shown << (m.key.isEmpty() ? m.text : m.key);
        messages << m;
    }
    bool confirm(const Message &m) override
    {
        shown << (m.key.isEmpty() ? m.text : m.key);
        messages << m;
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QString text(const QString &key) const override { return key; }
};
