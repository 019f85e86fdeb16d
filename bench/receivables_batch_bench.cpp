// Receivable and payable entry benchmark: N two-line transfer vouchers entered by one
// `tamrik-cli batch` run twice on copies of the same books: once plain ledger vouchers, once with
// half of them on the control accounts (a customer invoice, a receipt against an earlier invoice,
// a vendor invoice, a payment of an earlier vendor invoice, in turn), which also write open items,
// payment lines, the receivable and payable journals and the parties' balances. Prints vouchers
// per second of both and their ratio; asserts nothing.
// Usage: receivables_batch_bench [vouchers=10000] [customers=200]
#include "batchrun.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString voucher(int i, const QString &lines)
{
    const QDate date = QDate(2026, 1, 1).addDays(i * 360 / 10000 % 360);
    return QStringLiteral(R"({"op":"voucher.add","kind":"transfer","date":"%1","lines":[%2]})")
        .arg(date.toString(Qt::ISODate), lines);
}

QString plain(int i)
{
    const QString amount = QString::number(1 + i % 997);
    return voucher(i, QStringLiteral(R"({"account":"8100","dr":"%1"},{"account":"1020","cr":"%1"})").arg(amount));
}

// Every eighth voucher raises a customer invoice, the next pays half of the one raised eight
// before; the fifth and sixth do the same for vendors; the rest are plain.
QString mixed(int i, int customers)
{
    const int cycle = i / 8;
    const QString amount = QString::number(100 + cycle % 900);
    const QString half = QString::number((100 + (cycle - 1) % 900) / 2);
    const QString party = QStringLiteral("C%1").arg(cycle % customers, 4, 10, QLatin1Char('0'));
    switch (i % 8) {
    case 0:
        return voucher(i, QStringLiteral(R"({"account":"1500","dr":"%1","client":"%2","invoice":"S%3"},)"
                                         R"({"account":"4000","cr":"%1"})")
                              .arg(amount, party)
                              .arg(cycle));
    case 1:
        if (cycle == 0)
            break;
        return voucher(i, QStringLiteral(R"({"account":"1020","dr":"%1"},{"account":"1500","cr":"%1","invoice":"S%2"})")
                              .arg(half)
                              .arg(cycle - 1));
    case 4:
        return voucher(i, QStringLiteral(R"({"account":"2000","cr":"%1","vendor":"V0001","invoice":"P%2"},)"
                                         R"({"account":"8100","dr":"%1"})")
                              .arg(amount)
                              .arg(cycle));
    case 5:
        if (cycle == 0)
            break;
        return voucher(i, QStringLiteral(R"({"account":"2000","dr":"%1","invoice":"P%2"},{"account":"1020","cr":"%1"})")
                              .arg(half)
                              .arg(cycle - 1));
    default: break;
    }
    return plain(i);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int customers = argc > 2 ? std::atoi(argv[2]) : 200;

    QTemporaryDir dir;
    const QString plainBooks = dir.filePath(QStringLiteral("plain"));
    const QString mixedBooks = dir.filePath(QStringLiteral("mixed"));
    QStringList setup{QStringLiteral(R"({"op":"init","start_date":"2026-01-01","periods":12})")};
    for (const auto &[code, type, bank] : {std::tuple{"1020", "15", true}, {"1500", "15", false},
                                           {"2000", "35", false}, {"4000", "50", false}, {"8100", "80", false}})
        setup << QStringLiteral(R"({"op":"account.add","code":"%1","name":"Account %1","type":"%2","bank":%3})")
                     .arg(QLatin1String(code), QLatin1String(type), bank ? QStringLiteral("true") : QStringLiteral("false"));
    setup << QStringLiteral(R"({"op":"control.set","field":"AR","code":"1500"})")
          << QStringLiteral(R"({"op":"control.set","field":"AP","code":"2000"})")
          << QStringLiteral(R"({"op":"vendor.add","code":"V0001","name":"Vendor"})");
    for (int c = 0; c < customers; ++c)
        setup << QStringLiteral(R"({"op":"customer.add","code":"C%1","name":"Customer %1"})")
                     .arg(c, 4, 10, QLatin1Char('0'));
    writeLines(dir.filePath(QStringLiteral("setup.jsonl")), setup);
    int ok = 0;
    runBatch(plainBooks, dir.filePath(QStringLiteral("setup.jsonl")), &ok);
    if (ok != setup.size()) {
        std::fprintf(stderr, "setting up the books failed (%d of %d); is %s built?\n", ok, int(setup.size()),
                     qPrintable(cli()));
        return 1;
    }
    QDir().mkpath(mixedBooks);
    QFile::copy(QDir(plainBooks).filePath(QStringLiteral("tamrik.sqlite")),
                QDir(mixedBooks).filePath(QStringLiteral("tamrik.sqlite")));

    QStringList plainLines, mixedLines;
    for (int i = 0; i < count; ++i) {
        plainLines << plain(i);
        mixedLines << mixed(i, customers);
    }
    writeLines(dir.filePath(QStringLiteral("plain.jsonl")), plainLines);
    writeLines(dir.filePath(QStringLiteral("mixed.jsonl")), mixedLines);

    int plainOk = 0, mixedOk = 0;
    const double plainSeconds = runBatch(plainBooks, dir.filePath(QStringLiteral("plain.jsonl")), &plainOk);
    const double mixedSeconds = runBatch(mixedBooks, dir.filePath(QStringLiteral("mixed.jsonl")), &mixedOk);
    std::printf("%d two-line transfer vouchers, %d customers (saved: plain %d, mixed %d)\n", count, customers, plainOk,
                mixedOk);
    std::printf("%-56s %8.0f vouchers/s  %7.3f ms/voucher\n", "plain ledger vouchers", count / plainSeconds,
                plainSeconds * 1e3 / count);
    std::printf("%-56s %8.0f vouchers/s  %7.3f ms/voucher\n", "half on the control accounts (invoices and payments)",
                count / mixedSeconds, mixedSeconds * 1e3 / count);
    std::printf("receivable and payable vouchers cost %.0f%% of plain ones\n", 100.0 * mixedSeconds / plainSeconds);
    return 0;
}
