#include "ledger/ui/tfmprostatus.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

TfmProStatus::TfmProStatus(QWidget *parent) : QDialog(parent), m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("fmProStatus"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    resize(420, 80);
    show();
}

void TfmProStatus::step(int done, int total, const QString &caption)
{
    setWindowTitle(caption);
    m_bar->setRange(0, std::max(total, 1));
    m_bar->setValue(done);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
