#include "shell/ui/tfmtranslationeditor.h"

#include "shell/ui/translationmodel.h"
#include "shell/ui/uitexts.h"
#include "store/prompter.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The names of the files LanguageFiles::loadFromFolder reads, in its order.
QStringList languageFileNames()
{
    return {LanguageFile::zorvoFileName, LanguageFile::nuvarFileName};
}

} // namespace

TfmTranslationEditor::TfmTranslationEditor(UiTexts &texts, Prompter &prompter, QString folder, QWidget *parent)
    : QDialog(parent), m_texts(texts), m_prompter(prompter), m_folder(std::move(folder)),
      m_model(new TranslationModel(texts, texts.files(), languageFileNames(), this))
{
    setObjectName(QStringLiteral("fmTranslationEditor"));
    texts.caption(u"TfmTranslationEditor.Caption", this);

    auto *find = new QLineEdit(this);
    find->setObjectName(QStringLiteral("edFind"));
    find->setClearButtonEnabled(true);
    auto *findLabel = new QLabel(this);
    findLabel->setBuddy(find);
    texts.caption(u"TfmTranslationEditor.edFind", findLabel);

    // The filter looks in every column: a key, a text in any language, or a file name.
    auto *found = new QSortFilterProxyModel(this);
    found->setSourceModel(m_model);
    found->setFilterKeyColumn(-1);
    found->setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(find, &QLineEdit::textChanged, found, &QSortFilterProxyModel::setFilterFixedString);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setModel(found);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    QHeaderView *titles = m_grid->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->resizeSection(TranslationModel::KeyColumn, 260);
    titles->resizeSection(TranslationModel::FileColumn, 80);
    for (Language l : allLanguages)
        titles->resizeSection(TranslationModel::columnOf(l), 220);
    titles->setStretchLastSection(true);

    // No default button: Enter ends the edit of a cell or the search, not the editor.
    auto *save = new QPushButton(this);
    auto *cancel = new QPushButton(this);
    save->setObjectName(QStringLiteral("BitBtnSave"));
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    save->setAutoDefault(false);
    cancel->setAutoDefault(false);
    texts.caption(u"TfmTranslationEditor.BitBtnSave", save);
    texts.caption(u"TfmTranslationEditor.BitBtnCancel", cancel);
    connect(save, &QPushButton::clicked, this, &TfmTranslationEditor::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(findLabel);
    top->addWidget(find, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(save);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(1080, 640);
}

void TfmTranslationEditor::accept()
{
    m_grid->setFocus(); // a cell still being typed in is taken first
    const QStringList names = languageFileNames();
    try {
        for (int f = 0; f < m_model->files().files.size(); ++f)
            if (m_model->isModified(f))
                m_model->files().files[f].save(QDir(m_folder).filePath(names.value(f)));
    } catch (const LanguageFileError &e) {
        m_prompter.show(Message::byKey(u"LanguageNotSaved", Message::Kind::Error).with(QString::fromStdString(e.what())));
        return;
    }
    m_texts.files() = m_model->files();
    m_texts.retranslate();
    QDialog::accept();
}

void openTranslationEditor(UiTexts &texts, Prompter &prompter, const QString &folder)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TfmTranslationEditor *>(w) && w->isVisible())
            return;
    TfmTranslationEditor editor(texts, prompter, folder, QApplication::activeWindow());
    editor.exec();
}
