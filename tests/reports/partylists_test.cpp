// The customer and vendor information lists, the mailing labels and the cheque: what they list,
// and that each prints as a PDF with its title whose Chinese text reads back as printed, the
// information list's blocks aligned and ruled apart.
#include "pdfpages.h"
#include "reportbooks.h"
#include "base/languagefile.h"
#include "reports/chequeprint.h"
#include "reports/partylists.h"
#include "reports/render/reportlayout.h"
#include "reports/render/reportrenderer.h"
#include "reports/reportoutput.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString dataDir = QStringLiteral(TAMRIK_SOURCE_DATA_DIR);

ReportOutput outputIn(Language language)
{
    ReportOutput out = ReportOutput::inLanguage(LanguageFiles::loadFromFolder(dataDir), language);
    out.printedAt = QDateTime(QDate(2026, 3, 31), QTime(17, 45));
    return out;
}

QStringList codes(const ReportModel &m)
{
    QStringList out;
    for (const ReportLine *row : m.details())
        out << row->text(0);
    return out;
}

QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The rules drawn across the first page: runs of pixel rows dark over most of its width.
int rulesAcross(const QString &pdf)
{
    const QString stem = pdf + QStringLiteral("-page");
    programOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                               QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, stem});
    const QImage image = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    int rules = 0;
    bool inRule = false;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
        const bool rule = dark > image.width() * 0.8;
        rules += rule && !inRule;
        inRule = rule;
    }
    return rules;
}

class PartyListsTest : public ::testing::Test {
protected:
    void SetUp() override { bookParties(books); }
    ReportBooks books;
    QTemporaryDir dir;
};

} // namespace

TEST_F(PartyListsTest, ListsTakeTheCodeRangeInCodeOrderInactivePartiesToo)
{
    const struct {
        const char *what;
        ReportModel model;
        QStringList codes;
        const char *range;
    } cases[] = {
        {"every customer", customerInformationList(books.db(), {}), {"C001", "C002", "C003"}, "C001 - C003"},
        {"reversed bounds", customerInformationList(books.db(), {"C003", "C002"}), {"C002", "C003"}, "C002 - C003"},
        {"an open upper end", customerInformationList(books.db(), {"C002", ""}), {"C002", "C003"}, "C002 - C003"},
        {"labels of one customer", customerMailingLabels(books.db(), {"C002", "C002"}), {"C002"}, nullptr},
        {"every vendor", vendorInformationList(books.db(), {}), {"V001", "V002"}, "V001 - V002"},
        {"no vendor in range", vendorInformationList(books.db(), {"X", "Y"}), {}, "X - Y"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codes(c.model), c.codes);
        if (c.range) {
            ASSERT_EQ(c.model.fields.size(), 1);
            EXPECT_EQ(c.model.fields[0].label.key, "Report.PrintRange");
            EXPECT_EQ(c.model.fields[0].text, QString::fromLatin1(c.range));
        } else {
            EXPECT_TRUE(c.model.fields.isEmpty());
        }
    }
    const ReportModel vendors = vendorInformationList(books.db(), {});
    for (const char *customerOnly : {"CurCode", "CName", "Class", "Salesman", "ShipTo"})
        EXPECT_EQ(vendors.column(QString::fromLatin1(customerOnly)), -1) << customerOnly;
}

// Two labels side by side, the second without a third address line: both "Attn:" lines stand
// on the same printed line, the empty address line kept.
TEST_F(PartyListsTest, AnEmptyThirdAddressLineKeepsItsPlaceOnTheLabel)
{
    const ReportModel labels = customerMailingLabels(books.db(), {"C001", "C002"});
    const ReportLine &second = *labels.details()[1];
    EXPECT_TRUE(second.text(labels.column(u"EAdd3")).isEmpty());
    ASSERT_EQ(labels.form.size(), 5);
    EXPECT_EQ(labels.form[3].front().column, "EAdd3");

    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    writeReportPdf(labels, builtInLayout(labels), outputIn(Language::English), path);
    const QStringList lines = pdfText(path).split(u'\n');
    const auto lineOf = [&lines](const QString &text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    };
    EXPECT_NE(lineOf(QStringLiteral("Attn: Mr Chan")), -1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lineOf(QStringLiteral("Attn: Mr Chan")), lineOf(QStringLiteral("Attn: 李小姐")));
    EXPECT_EQ(lineOf(QStringLiteral("Kowloon Traders")), lineOf(QStringLiteral("Shenzhen Parts Co")));
    EXPECT_EQ(lineOf(QStringLiteral("Attn: Mr Chan")) - lineOf(QStringLiteral("88 Nathan Road")), 2)
        << "the third address line between the second and the contact";
    EXPECT_EQ(pdfPageCount(path), 1);
}

TEST_F(PartyListsTest, EveryPrintoutIsAPdfWithItsTitleAndItsChineseTextReadsBackAsPrinted)
{
    const LanguageFiles files = LanguageFiles::loadFromFolder(dataDir);
    ChequeDetails cheque{*Money::parse(u"1234.56"), QStringLiteral("九龍貿易有限公司"), QDate(2026, 3, 15), false,
                         WordsLanguage::Chinese};
    const struct {
        ReportModel model;
        QStringList printed;   // texts of the books
        QStringList captions;  // caption keys, in the language printed
    } cases[] = {
        {customerInformationList(books.db(), {}),
         {"九龍貿易有限公司", "李小姐", "chan@kowloon.hk", "Flat 12A, Golden Building"},
         {"Report.ContactPerson", "Report.Address", "Report.ShipTo", "TfmClient.ClientCode", "Report.PrintRange"}},
        {vendorInformationList(books.db(), {}), {"王先生", "Taipei Electronics"},
         {"Report.VendorName", "Report.TelephoneNo", "Report.PrintedAt"}},
        {customerMailingLabels(books.db(), {}), {"Shenzhen Parts Co", "李小姐", "88 Nathan Road"}, {"Report.Attn"}},
        {chequePrint(cheque), {"九龍貿易有限公司", "1,234.56", "壹千貳百參拾肆元伍角陸分正", "*********", "15/03/2026"}, {}},
    };
    for (const Language language : allLanguages) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.model.name.toStdString() + " " + languageTag(language).toStdString());
            const QString path = dir.filePath(c.model.name + languageTag(language) + QStringLiteral(".pdf"));
            writeReportPdf(c.model, builtInLayout(c.model, language), outputIn(language), path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.read(5) == "%PDF-");
            EXPECT_EQ(pdfTitle(path), files.text(c.model.title.key, language));
            const QString text = pdfText(path);
            for (const QString &printed : c.printed)
                EXPECT_TRUE(withoutBlanks(text).contains(withoutBlanks(printed))) << printed.toStdString() << "\n"
                                                                                  << text.toStdString();
            for (const QString &key : c.captions)
                EXPECT_TRUE(text.contains(files.text(key, language))) << key.toStdString() << "\n" << text.toStdString();
        }
    }
}

// Each customer's block: its names in line with its address and contacts, under the caption
// "Customer Name", and a rule under it, between one customer and the next.
TEST_F(PartyListsTest, TheInformationListPrintsNamesUnderTheirCaptionAndARuleBetweenCustomers)
{
    const LanguageFiles files = LanguageFiles::loadFromFolder(dataDir);
    const ReportModel m = customerInformationList(books.db(), {});
    for (const Language language : allLanguages) {
        SCOPED_TRACE(languageTag(language).toStdString());
        const QString path = dir.filePath(QStringLiteral("list-%1.pdf").arg(languageTag(language)));
        writeReportPdf(m, builtInLayout(m, language), outputIn(language), path);
        const QVector<PdfWord> words = pageWords(path, 1);
        const auto first = [&words](const QString &text) {
            for (const PdfWord &w : words)
                if (w.text == text)
                    return w.box;
            return QRectF();
        };
        const QRectF name = first(QStringLiteral("Kowloon")), chinese = first(QStringLiteral("九龍貿易有限公司")),
                     address = first(QStringLiteral("Flat"));
        ASSERT_FALSE(name.isNull());
        // The caption's first word on the line of column headings, above the first name.
        const QString captionWord = files.text(u"TfmClient.EName", language).split(u' ').front();
        QRectF caption;
        for (const PdfWord &w : words)
            if (w.text == captionWord && w.box.bottom() < name.top()
                && (caption.isNull() || w.box.top() > caption.top() + 1
                    || (std::abs(w.box.top() - caption.top()) <= 1 && w.box.left() > caption.left())))
                caption = w.box;
        ASSERT_FALSE(caption.isNull());
        EXPECT_NEAR(name.left(), caption.left(), 1);
        EXPECT_NEAR(chinese.left(), name.left(), 1);
        EXPECT_NEAR(address.left(), name.left(), 1);
        EXPECT_EQ(rulesAcross(path), 2 + 3) << "under the headings, under each of three customers, over the footer";
    }
}

// The cheque page is 172 by 89 mm, and the longest amount in words is set small enough to stay
// inside its box (which ends 6.35 + 29.104 + 11.377 mm from the top of the page).
TEST_F(PartyListsTest, TheChequeIsItsOwnPageAndTheLongestWordsStayInTheirBox)
{
    const ChequeDetails cheque{*Money::parse(u"999999999.99"), QStringLiteral("Kowloon Traders"), QDate(2026, 3, 15),
                               true, WordsLanguage::English};
    const ReportModel model = chequePrint(cheque);
    EXPECT_TRUE(model.details().front()->text(model.column(u"Bearer")).isEmpty()) << "a bearer cheque has no stars";
    const QString path = dir.filePath(QStringLiteral("cheque.pdf"));
    writeReportPdf(model, builtInLayout(model), outputIn(Language::English), path);
    const QString info = programOutput(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QStringLiteral("488 x 252 pts"))) << info.toStdString();
    const QString text = withoutBlanks(pdfText(path));
    for (const char *part : {"NINEHUNDREDNINETYNINEMILLION", "CENTSONLY", "999,999,999.99", "KowloonTraders"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();

    const double boxBottomPt = (6.35 + 29.104 + 11.377) / 25.4 * 72;
    const QRegularExpression word(QStringLiteral(R"re(yMax="([0-9.]+)">(CENTS|ONLY)<)re"));
    const QString boxes = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    int seen = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext(); ++seen)
        EXPECT_LE(it.next().captured(1).toDouble(), boxBottomPt + 0.5);
    EXPECT_EQ(seen, 2);
}
