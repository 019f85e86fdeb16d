// A drop-down list of the chart's accounts to choose one from, as the control accounts are set:
// the list shows code, name and second-language name, the closed box the code and its name
// (a bare code says little); the box takes only a listed account or
// nothing (the blank first entry, or Delete). A stored code that is no longer in the chart still
// shows, so looking does not lose it.
#pragma once

#include <QComboBox>

class Database;
class QStandardItemModel;

class AccountDropDown : public QComboBox {
    Q_OBJECT
public:
    struct Account {
        QString code;
        QString name;
        QString secondName;
    };
    // The chart in code order.
    [[nodiscard]] static QList<Account> chart(Database &db);

    explicit AccountDropDown(const QList<Account> &accounts, QWidget *parent = nullptr);

    [[nodiscard]] QString code() const;
    // Shows a code without telling anyone.
    void setCode(const QString &code);
    // What the closed box shows: the code and the account's name.
    [[nodiscard]] QString shownText() const;

Q_SIGNALS:
    // The user picked an account or cleared the box.
    void chosen();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QStandardItemModel *m_accounts;
};
