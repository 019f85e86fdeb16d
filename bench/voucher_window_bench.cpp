// Window save benchmark: the transfer voucher window offscreen, a four-line voucher entered as
// the window enters it (Add, then the lines), then Save clicked: the time from the click until
// the window is back in browse with the voucher stored, N times, median and p99. With postings,
// the books first hold a year's history of that many journal rows. Asserts nothing.
// Usage: voucher_window_bench [vouchers=300] [postings=0]
#include "base/settings.h"
#include "ledger/ui/tfmtransfervoucher.h"
#include "ledger/voucherentry.h"
#include "shell/librarymessages.h"
#include "shell/ui/uitexts.h"
#include "support/postingbooks.h"
#include "transfervouchers.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double percentile(std::vector<qint64> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * v.size()))] / 1e6;
}

QPushButton *button(QWidget *form, const char *name)
{
    return form->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

int main(int argc, char **argv)
{
    silenceLibraryMessages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 300;
    const int postings = argc > 2 ? std::atoi(argv[2]) : 0;

    PostingBooks b;
    b.session.currentUserId = QStringLiteral("SUPERVISOR");
    const QStringList codes = {QString::fromLatin1(PostingBooks::Cash),  QString::fromLatin1(PostingBooks::Bank),
                               QString::fromLatin1(PostingBooks::Payable), QString::fromLatin1(PostingBooks::Sales),
                               QString::fromLatin1(PostingBooks::OtherIncome), QString::fromLatin1(PostingBooks::Rent),
                               QString::fromLatin1(PostingBooks::Wages)};
    if (postings > 0) {
        QElapsedTimer t;
        t.start();
        Transaction tx(b.db());
        transfervouchers::writeHistory(
            [&](const char *sql, std::initializer_list<QVariant> params) {
                b.db().exec(QString::fromLatin1(sql), QVariantList(params));
            },
            postings, codes, QDateTime::currentDateTime().toString(Qt::ISODate));
        tx.commit();
        std::printf("history of %d postings written in %.1f s\n", postings / 4 * 4, t.nsecsElapsed() / 1e9);
    }

    UiTexts texts{LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR))};
    QTemporaryDir iniDir;
    Settings settings{iniDir.filePath(QStringLiteral("NUVAR2.INI"))};
    TfmTransferVoucher form({b.db(), b.session, b.prompter, texts, settings, nullptr, b.md.get()});
    form.openPrintDialog = [](const QString &) {};
    form.show();

    std::vector<qint64> saves;
    int refused = 0;
    for (const transfervouchers::Voucher &v : transfervouchers::generate(count, int(codes.size()))) {
        b.session.today = QDate(2026, v.month, 10);
        button(&form, "BitBtnAdd")->click();
        for (int l = 0; l < 4; ++l) {
            VoucherLine line{codes[v.accounts[l]], {}, {}, {}, QStringLiteral("bench")};
            (l < 2 ? line.dr : line.cr) = Money::fromWhole(v.amounts[l % 2]);
            form.entry().addLine(line);
        }
        b.prompter.answers = {false}; // print the voucher now? No
        QElapsedTimer t;
        t.start();
        button(&form, "BitBtnSave")->click();
        saves.push_back(t.nsecsElapsed());
        refused += form.entry().isEditing();
        if (form.entry().isEditing())
            button(&form, "BitBtnCancel")->click();
        b.prompter.shown.clear();
    }
    std::printf("%d four-line transfer vouchers saved through the window, %d postings before (%d refused)\n", count,
                postings / 4 * 4, refused);
    std::printf("one window save: median %.3f ms, p99 %.3f ms\n", percentile(saves, 0.5), percentile(saves, 0.99));
    return 0;
}
