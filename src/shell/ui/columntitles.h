// Column titles of a grid, by language-file key: like every caption they follow a switch of
// the interface language and an edit in the translation editor, and the model's header is
// told so it repaints.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

class QAbstractItemModel;
class QAction;
class UiTexts;

class ColumnTitles : public QObject {
public:
    // One key per column of the model, in column order.
    ColumnTitles(UiTexts &texts, QAbstractItemModel *model, const QVector<QString> &keys);

    [[nodiscard]] QString title(int column) const;

private:
    QVector<QAction *> m_titles; // each holds its column's text, kept current by the texts
};
