// The report dialog every ledger report shares (see reportdialog.h).
#include "reports/ui/reportdialog.h"

#include "base/dates.h"
#include "ledger/periods.h"
#include "ledger/voucherlist.h"
#include "reports/render/reportfile.h"
#include "reports/render/reportlayout.h"
#include "reports/render/reportrenderer.h"
#include "reports/reportoutput.h"
#include "shell/ui/uitexts.h"
#include "store/abort.h"
#include "store/prompter.h"
#include "store/session.h"
#include "store/ui/codelookup.h"
#include "store/ui/datebox.h"
#include "store/ui/windowcontrols.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHash>
#include <QFormLayout>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

namespace {

// "Excel files (*.xlsx)|*.xlsx" as the file dialog takes it: the part before the bar.
QString dialogFilter(const ExportFormatInfo &format)
{
    return format.filter.section(u'|', 0, 0);
}

// The caption of a "&Save as..." item, by the device type of its format.
QString saveAsCaptionKey(const QString &deviceType)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("ExcelFile"), uiKey(u"ReportDialog.ExcelFile")},
        {QStringLiteral("LotusFile"), uiKey(u"ReportDialog.LotusFile")},
        {QStringLiteral("QuattroFile"), uiKey(u"ReportDialog.QuattroFile")},
        {QStringLiteral("PDFFile"), uiKey(u"ReportDialog.PDFFile")},
        {QStringLiteral("HTMLFile"), uiKey(u"ReportDialog.HTMLFile")},
        {QStringLiteral("ReportTextFile"), uiKey(u"ReportDialog.ReportTextFile")},
    };
    return keys.value(deviceType);
}

// The preview opens at the top of the first page. The view keeps its centre while the window
// grows to its maximised size and the page is fitted to the width, which would show the middle
// of the report; so every new fit goes back to the top until the user scrolls.
void openAtTheTop(QPrintPreviewWidget *pages)
{
    auto *view = pages->findChild<QGraphicsView *>();
    if (!view)
        return;
    QScrollBar *bar = view->verticalScrollBar();
    const QMetaObject::Connection toTop = QObject::connect(pages, &QPrintPreviewWidget::previewChanged, bar,
                                                           [pages, bar] {
                                                               if (pages->currentPage() == 1)
                                                                   bar->setValue(bar->minimum());
                                                           });
    QObject::connect(bar, &QAbstractSlider::actionTriggered, pages, [toTop] { QObject::disconnect(toTop); });
}

// What a title bar holds besides the title: the window's icon and its buttons.
constexpr int TitleBarExtras = 150;

} // namespace

ReportDialog::ReportDialog(ShellServices services, QStringView captionKey, const QString &exportName, QWidget *parent)
    : QDialog(parent), m_s(services), m_exportName(exportName), m_criteria(new QFormLayout)
{
    m_s.texts.caption(captionKey, this);
    m_preview = commandButton("BitBtnPreview", this);
    m_print = commandButton("BitBtnPrint", this);
    m_cancel = commandButton("BitBtnCancel", this);
    m_preview->setDefault(true);
    m_s.texts.caption(u"ReportDialog.BitBtnPreview", m_preview);
    m_s.texts.caption(u"ReportDialog.BitBtnPrint", m_print);
    m_s.texts.caption(u"ReportDialog.BitBtnCancel", m_cancel);
    connect(m_preview, &QPushButton::clicked, this, &ReportDialog::BitBtnPreviewClick);
    connect(m_print, &QPushButton::clicked, this, &ReportDialog::BitBtnPrintClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(m_preview);
    commands->addWidget(m_print);
    commands->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_criteria);
    layout->addStretch(1);
    layout->addLayout(commands);
    if (!m_exportName.isEmpty())
        addSaveAsMenu();
}

void ReportDialog::addSaveAsMenu()
{
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu *saveAs = popup->addMenu(QString());
    m_s.texts.caption(u"ReportDialog.SaveAs", saveAs->menuAction());
    for (const ExportFormatInfo &format : exportFormats()) {
        if (format.deviceType.isEmpty())
            continue;
        QAction *item = saveAs->addAction(QString());
        item->setObjectName(format.deviceType);
        m_s.texts.caption(saveAsCaptionKey(format.deviceType), item);
        connect(item, &QAction::triggered, this, [this, format] { chooseFileAndSave(format); });
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &at) { popup->popup(mapToGlobal(at)); });
}

CodeLookupBox *ReportDialog::addAccountBox(const char *name, QStringView captionKey)
{
    QList<LookupEntry> entries;
    for (const AccountChoice &a : accountChoices(m_s.db, false))
        entries.append({a.code, a.name});
    return addLookupBox(name, captionKey, entries);
}

CodeLookupBox *ReportDialog::addLookupBox(const char *name, QStringView captionKey, const QList<LookupEntry> &entries)
{
    auto *box = new CodeLookupBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEntries(entries);
    addRow(captionKey, box);
    return box;
}

CodeLookupBox *ReportDialog::addPeriodBox(const char *name, QStringView captionKey)
{
    QList<LookupEntry> entries;
    for (const periods::Period &p : periods::list(m_s.db))
        entries.append({p.period, shortDate(p.startDate) + QStringLiteral(" - ") + shortDate(p.endDate)});
    auto *box = new CodeLookupBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEntries(entries);
    box->setMaxVisibleItems(12);
    addRow(captionKey, box);
    return box;
}

QDateEdit *ReportDialog::addDateBox(const char *name, QStringView captionKey, QDate date)
{
    auto *box = new DateBox(this);
    box->setDate(date);
    box->setObjectName(QString::fromLatin1(name));
    box->setCalendarPopup(true);
    addRow(captionKey, box);
    return box;
}

QCheckBox *ReportDialog::addCheckBox(const char *name, QStringView captionKey, bool checked)
{
    auto *box = new QCheckBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    m_s.texts.caption(captionKey, box);
    m_criteria->addRow(box);
    return box;
}

QLineEdit *ReportDialog::addTextBox(const char *name, QStringView captionKey, int maxLength)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    addRow(captionKey, box);
    return box;
}

void ReportDialog::addRow(QStringView captionKey, QWidget *control)
{
    auto *label = new QLabel(this);
    m_s.texts.caption(captionKey, label);
    label->setBuddy(control);
    m_criteria->addRow(label, control);
}

void ReportDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange)
        return;
    // Title bars draw their text bold.
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + TitleBarExtras);
}

void ReportDialog::linkRange(CodeLookupBox *from, CodeLookupBox *to)
{
    connect(from, &CodeLookupBox::chosen, to, &CodeLookupBox::setCode);
}

void ReportDialog::spanWholeList(CodeLookupBox *from, CodeLookupBox *to)
{
    if (from->count() == 0)
        return;
    from->setCode(from->itemText(0));
    to->setCode(to->itemText(to->count() - 1));
}

bool ReportDialog::run(const std::function<void(const ReportModel &, const ReportOutput &)> &use)
{
    for (QPushButton *b : {m_preview, m_print, m_cancel})
        b->setEnabled(false);
    bool done = false;
    try {
        ReportOutput output = ReportOutput::inLanguage(m_s.texts.files(), m_s.texts.language());
        output.printedAt = QDateTime(m_s.session.today, QTime::currentTime());
        use(prepare(), output);
        done = true;
    } catch (const AbortOperation &) {
        // The criteria were refused and the user told why.
    } catch (const std::exception &e) {
        m_s.prompter.show(Message::plain(QString::fromStdString(e.what()), Message::Kind::Error));
    }
    for (QPushButton *b : {m_preview, m_print, m_cancel})
        b->setEnabled(true);
    return done;
}

void ReportDialog::BitBtnPreviewClick()
{
    run([this](const ReportModel &model, const ReportOutput &output) {
        const ReportLayout layout = programLayout(model, m_s.texts.language());
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, this);
        connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                [&](QPrinter *device) { renderReport(model, layout, output, *device); });
        if (auto *pages = preview.findChild<QPrintPreviewWidget *>()) {
            pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
            openAtTheTop(pages);
        }
        preview.setWindowState(Qt::WindowMaximized);
        preview.exec();
    });
}

void ReportDialog::BitBtnPrintClick()
{
    run([this](const ReportModel &model, const ReportOutput &output) {
        const ReportLayout layout = programLayout(model, m_s.texts.language());
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog ask(&printer, this);
        if (ask.exec() == QDialog::Accepted)
            renderReport(model, layout, output, printer);
    });
}

bool ReportDialog::saveReportAs(ExportFormat format, const QString &path)
{
    return run([this, format, &path](const ReportModel &model, const ReportOutput &output) {
        saveReport(model, output, format, m_s.texts.language(), path);
    });
}

void ReportDialog::chooseFileAndSave(const ExportFormatInfo &format)
{
    // Lotus and Quattro files cannot say their texts are Big5 or GBK: the reader must be told.
    const bool worksheet = format.format == ExportFormat::Lotus || format.format == ExportFormat::Quattro;
    if (worksheet && m_s.texts.language() != Language::English)
        m_s.prompter.show(Message::byKey(u"WorksheetCodePage"));
    // The file dialog asks before overwriting; cancelling it saves nothing.
    const QString path = QFileDialog::getSaveFileName(this, QString(), m_exportName + format.extension,
                                                      dialogFilter(format));
    if (!path.isEmpty())
        saveReportAs(format.format, path);
}
