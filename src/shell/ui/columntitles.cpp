#include "shell/ui/columntitles.h"

#include "shell/ui/uitexts.h"

#include <QAbstractItemModel>
#include <QAction>

ColumnTitles::ColumnTitles(UiTexts &texts, QAbstractItemModel *model, const QVector<QString> &keys)
    : QObject(model)
{
    for (int column = 0; column < keys.size(); ++column) {
        auto *title = new QAction(this);
        texts.caption(keys[column], title);
        connect(title, &QAction::changed, model,
                [model, column] { Q_EMIT model->headerDataChanged(Qt::Horizontal, column, column); });
        m_titles << title;
    }
}

QString ColumnTitles::title(int column) const
{
    return column >= 0 && column < m_titles.size() ? m_titles[column]->text() : QString();
}
