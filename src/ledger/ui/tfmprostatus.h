// The progress window of a long run over many records (re-saving every voucher): its caption
// names the record at hand and its bar runs over the count. Shown while the run goes on; it
// paints between records, the user's input waits.
#pragma once

#include <QDialog>

class QProgressBar;

class TfmProStatus : public QDialog {
public:
    explicit TfmProStatus(QWidget *parent = nullptr);
    void step(int done, int total, const QString &caption);

private:
    QProgressBar *m_bar;
};
