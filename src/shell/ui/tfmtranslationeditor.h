// The translation editor (Ctrl+Alt+E in every window): every key of both language files with
// its English, Traditional and Simplified Chinese texts, to find and change. Save writes the
// files back to the folder they were read from and relabels every open window at once;
// Cancel forgets the changes.
#pragma once

#include <QDialog>
#include <QString>

class Prompter;
class QTableView;
class TranslationModel;
class UiTexts;

class TfmTranslationEditor : public QDialog {
    Q_OBJECT
public:
    // folder: where the program's language files were read from.
    TfmTranslationEditor(UiTexts &texts, Prompter &prompter, QString folder, QWidget *parent = nullptr);
    void accept() override; // Save

private:
    UiTexts &m_texts;
    Prompter &m_prompter;
    QString m_folder;
    TranslationModel *m_model;
    QTableView *m_grid;
};

// Opens the editor modally over the active window, unless it is open already (the keys that
// open it work inside it too).
void openTranslationEditor(UiTexts &texts, Prompter &prompter, const QString &folder);
