// The rights grid of user administration: one row per function of the selected user, the
// function's name in the interface language, then Read, New, Edit, Delete and Approve as
// check boxes. A tick goes straight to the rights table through user administration, which
// passes the rights gate first; a refused tick leaves the box as it was.
#pragma once

#include "shell/rights.h"
#include "shell/ui/shellservices.h"
#include "shell/useradmin.h"

#include <QAbstractTableModel>
#include <QVector>

class ColumnTitles;

class UserRightsModel : public QAbstractTableModel {
public:
    // Column 0 is the function; column 1 + int(right) is the check box of a right.
    static constexpr int FunctionColumn = 0;
    [[nodiscard]] static int columnOf(Right right) { return 1 + static_cast<int>(right); }
    [[nodiscard]] static Right rightOf(int column) { return static_cast<Right>(column - 1); }

    explicit UserRightsModel(ShellServices services, QObject *parent = nullptr);

    // Shows the rights rows of a user.
    void setUser(const QString &userId);
    [[nodiscard]] const QString &user() const { return m_user; }

    // Sets one right on every function of the user; answers whether it was allowed.
    bool setForAll(Right right, bool on);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    [[nodiscard]] QString functionName(const FunctionRights &row) const;

    ShellServices m_s;
    QString m_user;
    QVector<FunctionRights> m_rows;
    ColumnTitles *m_titles;
};
